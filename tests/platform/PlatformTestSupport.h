#pragma once
// Helpers for the window and dialog tests: an empty resource chain and a
// fresh headless back end for each test, both restored afterwards.
#include <gtest/gtest.h>

#include "platform/afx.h"

class ChainScope {
public:
    ChainScope() { CResourceChain::Get().Swap(m_saved); }
    ~ChainScope() { CResourceChain::Get().Swap(m_saved); }
    ChainScope(const ChainScope&) = delete;
    ChainScope& operator=(const ChainScope&) = delete;

private:
    CResourceChain::State m_saved;
};

class UiTest : public ::testing::Test {
protected:
    ChainScope m_chain;
    HeadlessBackend m_ui;
    ScopedBackend m_use{m_ui};
};
