// The page set-up of flowchart printing: the defaults every start begins with, copies.

#include "application/NxPageSetup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compares the choices field by field, so a choice added to the class has to be added here too or
// the copy checks will not see it.
bool SameChoices(const NxPageSetup& a, const NxPageSetup& b) {
    return a.m_nScaleMode == b.m_nScaleMode && a.m_byPagesWide == b.m_byPagesWide &&
           a.m_byPagesTall == b.m_byPagesTall && a.m_nPercent == b.m_nPercent &&
           a.m_bPrintHeader == b.m_bPrintHeader;
}

TEST(PageSetup, StartsFittedToOnePageWithAHeaderAndCopiesAllFiveChoices) {
    // Made through the class name, as when reading an archive. "made" stays the owner, and the
    // downcast pointer is only a typed view of it.
    std::unique_ptr<NxObject> made(NxRuntimeClass::FromName("NxPageSetup")->CreateObject());
    auto* setup = NxDynamicDowncast<NxPageSetup>(made.get());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->m_nScaleMode, NxPageSetup::kFitTo);
    EXPECT_EQ(setup->m_byPagesWide, 1);
    EXPECT_EQ(setup->m_byPagesTall, 1);
    EXPECT_EQ(setup->m_nPercent, 100);
    EXPECT_EQ(setup->m_bPrintHeader, 1);
    EXPECT_EQ(NxPageSetup::ThisClass().StoredSchema(), 2);
    EXPECT_TRUE(NxPageSetup::ThisClass().IsVersionable());

    // Every value differs from its default, so a field that CopyFrom left out would show.
    NxPageSetup chosen;
    chosen.m_nScaleMode = NxPageSetup::kAdjustTo;
    chosen.m_byPagesWide = 3;
    chosen.m_byPagesTall = 255;
    chosen.m_nPercent = 1000;
    chosen.m_bPrintHeader = 0;
    EXPECT_TRUE(SameChoices(setup->CopyFrom(chosen), chosen));
    const std::unique_ptr<NxPageSetup> clone = chosen.Clone();
    chosen.m_nPercent = 5;
    EXPECT_EQ(clone->m_nPercent, 1000) << "a clone is a record of its own";
    // setup took its values before chosen changed to 5, so both still hold 1000.
    EXPECT_TRUE(SameChoices(*clone, *setup));
}

} // namespace
