#pragma once
// Resource ids of the native program, shared with its resource script.
#define STOWIX_ICON 1
#define STOWIX_SPLASH_PICTURE 101
