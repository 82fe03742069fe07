/*
 * Gives native code the same random draws that scripts get.
 */
#pragma once

float Random_Range(float min, float max);
int Random_RandomRangeInt(int min, int max);
float Random_get_value();
