/*
 * Defines the one editorValues record that the configuration screens share, zero at program start.
 */
#include "EditorValues.h"

EditorValues editorValues;
