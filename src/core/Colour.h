#pragma once
// HSV <-> RGB for the colour picker and the element colour tables. Components are 0..255, hues degrees.

// Hue 0..359. For a hue of 360 or more no sector applies: the three outputs keep what they held and only
// the grey offset is added, so callers that pass such hues must initialise the outputs (a colour table
// built on the same three variables then repeats its previous colour).
void HSVToRGB(int hue, int saturation, int value, int *red, int *green, int *blue);
void RGBToHSV(int red, int green, int blue, int *hue, int *saturation, int *value);
