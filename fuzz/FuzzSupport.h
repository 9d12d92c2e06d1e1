#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kelvara::fuzz {

// Some readers decode pictures or lay out text, which needs a Gui application; the offscreen
// platform keeps the targets headless. Call from LLVMFuzzerInitialize.
void StartGuiApplication(int *argc, char ***argv);

QByteArray Bytes(const std::uint8_t *data, std::size_t size);

// One fuzz input can carry several files: they are separated by a line holding only "%%%%".
// Missing parts are empty; everything behind the last expected separator belongs to the last part.
QList<QByteArray> SplitParts(const QByteArray &bytes, int count);

bool WriteFile(const QString &path, const QByteArray &bytes);

// A small plain map picture, enough for the readers that load one.
bool WriteMapPicture(const QString &path);

// A broken invariant is a finding: report it and abort so that libFuzzer keeps the input.
void Require(bool holds, const char *what);

} // namespace kelvara::fuzz
