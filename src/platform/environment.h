// Values of environment variables.
#pragma once

#include <string>

// The variable's value; empty when it is not set.
[[nodiscard]] std::string EnvironmentValue(const char* name);
