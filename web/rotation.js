// The rotation at the GIF's pace: each axis takes a one-degree step every 100 / speed
// whole milliseconds. A frame takes the steps that fell due since the last, so that the pace
// holds at any frame rate; a page that was hidden starts afresh rather than catching up.
// Both axes are written before the one picture of the frame. Nothing runs while both stand.
'use strict';

// fields are the page's spin fields, writeThenDrawOnce(writes) the page's way to draw one picture
// after several writes. Returns arm(), called after each change of a speed.
function rotationAnimation(engine, fields, writeThenDrawOnce) {
  const axes = {azimuth: {speed: 'azimuth-speed', last: 0, interval: 0},
                elevation: {speed: 'elevation-speed', last: 0, interval: 0}};
  let frame = 0;
  function armAnimation() {
    const now = performance.now();
    for (const axis of Object.values(axes)) {
      const speed = fields[axis.speed].read();
      const interval = speed > 0 ? engine._vexilo_step_interval(speed) : 0;
      if (interval !== axis.interval)
        axis.last = now;
      axis.interval = interval;
    }
    if (frame === 0 && (axes.azimuth.interval > 0 || axes.elevation.interval > 0))
      frame = requestAnimationFrame(animate);
  }
  function dueSteps(axis, now) {
    if (axis.interval === 0)
      return 0;
    let steps = Math.floor((now - axis.last) / axis.interval);
    if (steps > 1000 / axis.interval) { // hidden for a second or more
      axis.last = now;
      return 1;
    }
    axis.last += steps * axis.interval;
    return steps;
  }
  function animate(now) {
    frame = 0;
    if (axes.azimuth.interval === 0 && axes.elevation.interval === 0)
      return;
    // An axis whose field is being typed into waits: a step would overwrite the text.
    const editing = name => document.activeElement === fields[name].input;
    const azimuthSteps = editing('azimuth') ? 0 : dueSteps(axes.azimuth, now);
    const elevationSteps = editing('elevation') ? 0 : dueSteps(axes.elevation, now);
    if (azimuthSteps > 0 || elevationSteps > 0) {
      writeThenDrawOnce(() => {
        let azimuth = fields.azimuth.read();
        for (let i = 0; i < azimuthSteps; ++i)
          azimuth = engine._vexilo_azimuth_after_step(azimuth);
        if (azimuthSteps > 0)
          fields.azimuth.write(azimuth);
        let elevation = fields.elevation.read();
        for (let i = 0; i < elevationSteps; ++i)
          elevation = engine._vexilo_elevation_after_step(elevation);
        if (elevationSteps > 0)
          fields.elevation.write(elevation);
      });
    }
    frame = requestAnimationFrame(animate);
  }

  return armAnimation;
}
