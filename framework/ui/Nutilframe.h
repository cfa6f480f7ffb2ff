#pragma once
// Field frames: the editors of a dataset's fields built into any container
// (a dialog's scroll box, a panel), their labels aligned across containers,
// and a field's display label recomputed from its definition.

class QWidget;
class TnClientDataSet;
class TnField;
class TnPainelCampos;

namespace Nutilframe {

// The editors of the dataset's fields (a form model over the dataset, owned by
// the panel) added to the container's layout, or as its only child when it
// has none; for a scroll area the panel becomes its widget.
TnPainelCampos *CriarControlsFraFields(TnClientDataSet *ds, QWidget *container);
// Gives every field label in the container the width of the widest one.
void AlinharControlsFraFields(QWidget *container);

// The field's label from its module's definition, else from the dictionary
// entry the definition names or the entry named like the column, else the
// column name with a capital initial ("QUANTIDADE" -> "Quantidade").
void CorrigirDisplayLabel(TnField *campo);

} // namespace Nutilframe
