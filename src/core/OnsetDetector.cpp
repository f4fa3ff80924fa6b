#include "core/OnsetDetector.h"

OnsetDetector::OnsetDetector() = default;
OnsetDetector::~OnsetDetector() = default;
