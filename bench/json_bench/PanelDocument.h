#pragma once
// A generated reply shaped like the sharing panels' (a page of albums with photos): string ids,
// names with escapes and non-ASCII text, nested objects and arrays, integers and fractions. The
// same size always gives the same document.
#include <QByteArray>

QByteArray panelDocument(qsizetype minimumBytes);
