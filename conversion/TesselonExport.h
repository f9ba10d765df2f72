/*
 * Makes classes and functions marked TESSELON_API visible outside the shared library.
 */
#pragma once
#define TESSELON_API __attribute__((visibility("default")))
