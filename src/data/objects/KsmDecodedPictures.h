#pragma once
// The pictures a start shows (the splash's and the main window's logo) are
// built into the program already decoded, as 32-bit pixels (made from
// src/resources/pictures/ by tools/picture_pixels.cpp as the program
// builds). A start decodes no picture and wakes no image plugin for them, and
// an image over these bytes shows the program's own read-only pages instead
// of a copy in memory of its own. KsmResourceImage looks here first.

struct KsmDecodedPicture {
    const char* type;  // resource type, "JPEG"
    const char* name;  // resource name, "KSMLOGOJPG"
    int width;
    int height;
    // width * height pixels of QImage::Format_RGB32, row after row,
    // aligned for a QImage to read in place.
    const unsigned char* pixels;
};

extern const KsmDecodedPicture kDecodedPictures[];
extern const int kDecodedPictureCount;
