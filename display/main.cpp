#include "App.h"

int main() {
    DisplayController_Main();
}
