/*
 * Holds the one registry through which windows open each other.
 */
#include "station/window_registry.h"

WindowRegistry &windows()
{
    // A function-local static, made on the first call and shared by every caller.
    static WindowRegistry registry;
    return registry;
}
