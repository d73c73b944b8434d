// The part of each example of the guide that differs: the program's main block.
#pragma once

void Example();
