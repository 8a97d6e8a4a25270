// The drawing demos of PanelDemo.  All but the text demos end in a loop
// that only a signal stops.
#pragma once

void APP_FlashingDot();
void APP_VertexTranslate();
void APP_LineStrip();
void APP_Text();
// Mode 41: the given lines; mode 42: the lines of a file, redrawn every second
// until the file can no longer be opened.
void APP_TextLines(int count, char** lines);
void APP_TextFile(const char* file);
void APP_DigitsFont();
void APP_ConvertedBitmap();
void APP_InflateImage();
void APP_LoadImagePNG();
void APP_TouchCalibrate();
void APP_SliderandButton();
void APP_ScreenRotate();
void APP_Append();
void APP_SnapShot2PPM();
void APP_MarineReceiver();
void APP_Widgets();
