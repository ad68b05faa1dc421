/*
 * Carries three texts in memory; the second is joined into one line on each read, while the stored
 * text stays unchanged.
 */
#include "core/NxXrefDatum.h"

NX_IMPLEMENT_SERIAL(NxXrefDatum, NxObject, 1)

NxXrefDatum::NxXrefDatum(NxLumenString first, NxLumenString second, NxLumenString third)
    : m_strFirst(std::move(first)), m_strSecond(std::move(second)), m_strThird(std::move(third)) {}

NxLumenString NxXrefDatum::GetSecondText() const {
    return m_strSecond.JoinLines();
}

void NxXrefDatum::Serialize(NxArchive&) {}
