/* A stand-in for libXinerama.so.1, found first through LD_LIBRARY_PATH.
 * With XRandR off, Wine takes its monitors from Xinerama; Xvfb's own
 * reports every screen at 0,0. This one reports the heads named in the
 * file SKYVANE_HEADS_FILE names, read at every query, when there is such a
 * file; else those in SKYVANE_HEADS; each "x,y,width,height", separated by
 * ";" or spaces, the first the primary; without either, 1280x720 with
 * 1024x768 to its right. A test changes the monitors while programs run by
 * rewriting the file and having a new process ask Wine to read its displays
 * again. Built for the Linux side with the machine's gcc, never for Windows. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    int screen_number;
    short x_org;
    short y_org;
    short width;
    short height;
} XineramaScreenInfo;

static const char DefaultHeads[] = "0,0,1280,720;1280,0,1024,768";

int XineramaQueryExtension(void *display, int *event_base, int *error_base)
{
    (void)display;
    *event_base = 0;
    *error_base = 0;
    return 1;
}

int XineramaQueryVersion(void *display, int *major, int *minor)
{
    (void)display;
    *major = 1;
    *minor = 1;
    return 1;
}

int XineramaIsActive(void *display)
{
    (void)display;
    return 1;
}

/* The file's first line into `text`; false without a readable file. */
static int ReadHeadsFile(char *text, size_t size)
{
    const char *name = getenv("SKYVANE_HEADS_FILE");
    FILE *file;
    size_t length;
    if (name == NULL || *name == '\0' || (file = fopen(name, "r")) == NULL)
        return 0;
    length = fread(text, 1, size - 1, file);
    fclose(file);
    text[length] = '\0';
    return length > 0;
}

/* Wine frees the list with XFree, which is free. */
XineramaScreenInfo *XineramaQueryScreens(void *display, int *number)
{
    char fromFile[512];
    const char *text = ReadHeadsFile(fromFile, sizeof fromFile) ? fromFile : getenv("SKYVANE_HEADS");
    XineramaScreenInfo *heads = calloc(16, sizeof(XineramaScreenInfo));
    int count = 0;
    (void)display;
    if (text == NULL || *text == '\0')
        text = DefaultHeads;
    while (heads != NULL && count < 16 && *text != '\0') {
        int x, y, width, height, used = 0;
        if (sscanf(text, "%d,%d,%d,%d%n", &x, &y, &width, &height, &used) != 4)
            break;
        heads[count].screen_number = count;
        heads[count].x_org = (short)x;
        heads[count].y_org = (short)y;
        heads[count].width = (short)width;
        heads[count].height = (short)height;
        ++count;
        text += used;
        if (*text == ';')
            ++text;
    }
    *number = count;
    return heads;
}
