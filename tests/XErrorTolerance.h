#pragma once

// A plug-in's host installs its own X error handler; a test or benchmark
// program has none, and Xlib's default one ends the process when a window
// property names an atom that only a window manager would have created (Xvfb
// runs without one). This installs a handler that ignores errors, once.

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace testhelpers
{
inline void tolerateXErrors()
{
   #if JUCE_LINUX
    static const bool installed = []
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);

        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto* set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });

        return true;
    }();
    (void) installed;
   #endif
}
} // namespace testhelpers
