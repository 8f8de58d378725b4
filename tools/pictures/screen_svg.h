#pragma once
// Pictures of the program for its README: an 80 x 25 cell buffer drawn as
// SVG in the PC's own sixteen colours, with the line and block characters
// drawn as shapes, so that they join up whatever font the viewer has.
#include <string>
#include <vector>

#include "kit/cell.h"

std::string screen_svg(const ScreenBuffer& screen, const std::string& title);

// A printed page: the lines of a text form in black on white paper.
std::string paper_svg(const std::vector<std::string>& lines, const std::string& title);
