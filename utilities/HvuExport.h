/*
 * Gives library symbols default visibility so the host can link them.
 */
#pragma once
#define HVU_API __attribute__((visibility("default")))
