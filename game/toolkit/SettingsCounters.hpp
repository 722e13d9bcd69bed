#pragma once
// Integer counters in the engine's settings store; a missing key counts as 0. The two
// writers flush the store at once.

#include <string>

void IncrementItem(const std::string& key);
void DecrementItem(const std::string& key);
int GetValueForKey(const std::string& key);
