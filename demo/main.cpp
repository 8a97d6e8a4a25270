#include "PanelDemo.h"

int main(int argc, char** argv) {
    return PanelDemo_Main(argc, argv);
}
