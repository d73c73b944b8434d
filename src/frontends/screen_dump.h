// The dumps of the screen a run writes at every key wait (screen_dumps.h): the text dump (a header
// line with the mode, size and cursor, the characters as UTF-8, an empty line, the attributes
// in hex) and, in a graphics mode, a PNG of the picture.
//
// In a BIOS graphics mode the text dump holds the mode's character grid read back from the
// picture: each box that shows a character in two colours is that character with attribute
// (background colour x 16 + character colour); a box of one colour is a space in that colour,
// and any other box a space in its commonest colour on the next commonest.
#pragma once

#include <string>

namespace qx {

class Machine;

std::string ScreenDump(const Machine& m);
// The PNG file of the picture, or an empty string in a text mode.
std::string PictureDump(const Machine& m);

}  // namespace qx
