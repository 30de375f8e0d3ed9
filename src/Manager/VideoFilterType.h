#pragma once
// The colour-filter preset in use on a camera. Each preset has its own stored set of image values
// (brightness, contrast, ... and the blue white-balance gain); the number is also the row of the
// preset's tile on the image-adjustment page.

enum VIDEO_FILTER_TYPE : int {
    VIDEO_FILTER_ORIGINAL = 0,
    VIDEO_FILTER_BRIGHT = 1,
    VIDEO_FILTER_WARM = 2,
    VIDEO_FILTER_COOL = 3,
    VIDEO_FILTER_FILM = 4,
};

inline constexpr int VIDEO_FILTER_COUNT = 5;

// True for the presets above; any other number (a damaged settings file) is not a preset.
inline constexpr bool isValidVideoFilterType(int type) { return type >= 0 && type < VIDEO_FILTER_COUNT; }
