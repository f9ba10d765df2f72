#pragma once
// Symbols are hidden by default; each library marks what it exports.
#define PLATFORM_API __attribute__((visibility("default")))
