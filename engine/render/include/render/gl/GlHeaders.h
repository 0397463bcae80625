#pragma once

// The one place the engine includes the OpenGL headers. Functions up to the
// GL 4.5 compatibility profile are linked directly; what may be missing at run
// time goes through oal::Extensions.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
