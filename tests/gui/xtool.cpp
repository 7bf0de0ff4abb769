// What the window tests need of the X server beyond xdotool: a window's picture as PNG (through the
// core's own writer), a pixel of it, its size, and the window manager's polite close request (the
// close button), which xdotool of this Debian cannot send.
//   xtool shot WINDOW FILE.png     xtool pixel WINDOW X Y     xtool size WINDOW     xtool close WINDOW
// WINDOW is a decimal or 0x id, or "root".
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: xtool shot|pixel|size|close WINDOW [args]\n");
    return 2;
}

// The window's pixels as 0x00RRGGBB; null when the server refuses.
XImage *Grab(Display *display, Window window, int &width, int &height)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return nullptr;
    width = attributes.width;
    height = attributes.height;
    return XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
}

uint32_t PixelAt(XImage *image, int x, int y)
{
    const unsigned long p = XGetPixel(image, x, y);
    // Xvfb at depth 24 keeps red, green and blue in the masks' order; shift each down by its mask.
    auto channel = [p](unsigned long mask) {
        unsigned long v = p & mask;
        while (mask && !(mask & 1))
        {
            mask >>= 1;
            v >>= 1;
        }
        return uint32_t(v & 0xFF);
    };
    return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
}
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return Usage();
    Display *display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "xtool: no display\n");
        return 1;
    }
    const std::string command = argv[1];
    const Window window = std::strcmp(argv[2], "root") == 0 ? DefaultRootWindow(display)
                                                             : Window(std::strtoul(argv[2], nullptr, 0));
    int status = 0;
    if (command == "size")
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes))
            status = 1;
        else
            std::printf("%d %d\n", attributes.width, attributes.height);
    }
    else if (command == "close")
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        if (!XSendEvent(display, window, False, NoEventMask, &event))
            status = 1;
        XFlush(display);
    }
    else if (command == "shot" && argc == 4)
    {
        int width = 0, height = 0;
        XImage *image = Grab(display, window, width, height);
        if (!image)
            status = 1;
        else
        {
            std::vector<uint32_t> pixels(size_t(width) * size_t(height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[size_t(y) * size_t(width) + size_t(x)] = PixelAt(image, x, y);
            XDestroyImage(image);
            const ImageBuffer picture(pixels.data(), width, height);
            const auto bytes = EncodePNG(picture);
            std::ofstream(argv[3], std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    else if (command == "pixel" && argc == 5)
    {
        int width = 0, height = 0;
        XImage *image = Grab(display, window, width, height);
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        if (!image || x < 0 || y < 0 || x >= width || y >= height)
            status = 1;
        else
        {
            const uint32_t p = PixelAt(image, x, y);
            std::printf("%u %u %u\n", p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
        }
        if (image)
            XDestroyImage(image);
    }
    else
        status = Usage();
    XCloseDisplay(display);
    return status;
}
