// Values of environment variables.
#include "platform/environment.h"

#include <cstdlib>

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  // getenv may return null, which std::string must not be built from.
  return value == nullptr ? std::string() : std::string(value);
}
