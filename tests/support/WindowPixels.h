// GL tests that draw and read back in window pixels: one unit per pixel from the bottom-left
// corner, on a black window, with nothing switched on that would tint or hide what is drawn.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

inline void DrawInWindowPixels(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}
