// The whole QuillonConvert program behind main(): arguments, opening, the
// conversion run, the reports.  Returns the program's exit status.
#pragma once

int QuillonConvert_Main(int argc, const char* const* argv);
