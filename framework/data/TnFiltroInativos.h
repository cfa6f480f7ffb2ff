#pragma once
// The inactive-rows rule of lookup grids: rows whose field holds one of the
// inactive values are hidden, unless the user asks for the inactive rows too, or
// only for them.
//   kind 3, fields "SITUACAO;DATASITUACAO", values "1;2;7;3" (written-off assets)
//   kind 2, field "Baixado", value "1" (written-off items)
// The first field of the list decides; the others are shown beside it.

#include <QString>
#include <QStringList>

class TnClientDataSet;

class TnFiltroInativos {
public:
    void SetTipo(int tipo) { FTipo = tipo; }
    int Tipo() const { return FTipo; }
    void SetCampoString(const QString &campos) { FCampos = campos; }
    void SetFiltroString(const QString &valores) { FValores = valores; }
    // Shows only the inactive rows.
    void SetSomenteInativos(bool somente) { FSomenteInativos = somente; }
    // The user's choice to see the inactive rows as well.
    void SetMostrarInativos(bool mostrar) { FMostrarInativos = mostrar; }

    bool Inativo(TnClientDataSet *ds) const;
    // The rule becomes the dataset's record filter (a filter text still applies);
    // apply again after changing the settings.
    void Aplicar(TnClientDataSet *ds) const;

private:
    int FTipo = 0;
    QString FCampos;
    QString FValores;
    bool FSomenteInativos = false;
    bool FMostrarInativos = false;
};
