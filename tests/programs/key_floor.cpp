// The latency floor: a bare freeglut window that draws a full-block glyph from its keyboard
// callback, so a key-to-screen figure of the runtime can be set against what freeglut, the GL
// driver and the X server cost on their own. No runtime, no threads.
//   key_floor [first]  - the n-th key fills text cell first + n (0-based, 80 to a row)
#include <GL/freeglut.h>

#include <cstdlib>

namespace {

constexpr int kWidthPx = 640, kHeightPx = 400;
constexpr int kCellWidthPx = 8, kCellHeightPx = 16, kColumns = 80;
// The block's lit rows: the glyph part of a cell, above the cursor's scan lines.
constexpr int kGlyphRows = 13;

int first_cell = 0;
int keys_seen = 0;

// One quad over the glyph rows of a text cell, in window pixels from the top left.
void block_in_cell(int cell) {
    const int x = (cell % kColumns) * kCellWidthPx;
    const int top = (cell / kColumns) * kCellHeightPx;
    glVertex2i(x, top);
    glVertex2i(x + kCellWidthPx, top);
    glVertex2i(x + kCellWidthPx, top + kGlyphRows);
    glVertex2i(x, top + kGlyphRows);
}

// The whole picture every time, as a double-buffered window must: one clear, one batch.
void draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.67f, 0.67f, 0.67f);
    glBegin(GL_QUADS);
    for (int i = 0; i < keys_seen; ++i) block_in_cell(first_cell + i);
    glEnd();
    glutSwapBuffers();
}

void on_key(unsigned char, int, int) {
    ++keys_seen;
    draw();
}

void on_reshape(int, int) {
    glViewport(0, 0, kWidthPx, kHeightPx);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidthPx, kHeightPx, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1) first_cell = std::atoi(argv[1]);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
    glutInitWindowSize(kWidthPx, kHeightPx);
    glutCreateWindow("Untitled");
    glutDisplayFunc(draw);
    glutKeyboardFunc(on_key);
    glutReshapeFunc(on_reshape);
    glutMainLoop();
    return 0;
}
