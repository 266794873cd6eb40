#pragma once

namespace vexilo {

// Sine, cosine and tangent of our own, in radians, so that the desktop and the page draw the
// same pixels: the C libraries of the two builds differ in the last bit for some angles. Only
// additions and multiplications of doubles go into them, each rounded as IEEE 754 says, so
// every build gets the same bits. They are correctly rounded for every finite angle, save any
// whose true value lies within about 2^-80 of it of the midpoint between two doubles, where the
// result is still the nearer one to within that margin. An infinity or a NaN gives NaN.
double Sine(double angle);
double Cosine(double angle);
double Tangent(double angle);

// Both of one angle, which share its reduction to the first quarter turn.
void SineAndCosine(double angle, double& sine, double& cosine);

} // namespace vexilo
