/*
 * Defines the attribute that gives the Qt back end's marked declarations default symbol
 * visibility.
 */
#pragma once
#define PLATFORM_QT_API __attribute__((visibility("default")))
