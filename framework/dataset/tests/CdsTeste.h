#pragma once
// Test helper: the CODIGO values of the visible rows, in order, joined by ",";
// the cursor returns to its row.

#include "TnClientDataSet.h"

#include <QStringList>

inline QString Codigos(TnClientDataSet *ds)
{
    QStringList r;
    const TnBookmark b = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName(QStringLiteral("CODIGO"))->AsString();
    if (ds->BookmarkValid(b))
        ds->GotoBookmark(b);
    return r.join(QLatin1Char(','));
}
