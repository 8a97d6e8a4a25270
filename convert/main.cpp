// QuillonConvert: converts receiver log files between binary and ASCII.
#include "QuillonConvertMain.h"

int main(int argc, char** argv) {
    return QuillonConvert_Main(argc, argv);
}
