// Writes cairo image surfaces as the files the resource compiler takes:
// 24-bit bottom-up .bmp files, 32-bit .ico files with their AND masks, and
// .png previews for people to look at.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace pictures {

// An RGB24 or ARGB32 surface as a 24-bit BI_RGB .bmp at 4724 pixels per
// metre (alpha is ignored).
void writeBmp(cairo_surface_t* surface, const std::string& path);

// ARGB32 surfaces, one per icon image in order; each image is stored with
// its colour and alpha in 32 bits and a 1-bit mask set where alpha is 0.
void writeIco(const std::vector<cairo_surface_t*>& images, const std::string& path);

void writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace pictures
