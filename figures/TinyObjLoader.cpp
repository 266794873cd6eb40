// The loader's code, for the browser build, which has no compiled library of it, and for the
// builds whose sanitizers are to see into it: the one header compiled once, in doubles as the
// desktop's library is built.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
