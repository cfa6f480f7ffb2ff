#pragma once
// Company and branch settings by name (letter case ignored). Company settings
// come from CFGEMPRESAPAT and answer the company's value whatever the branch
// argument (0, 1 or a real branch); branch settings come from ESTAB. Read once
// per company and branch; Refresh reads again.
//
// Company names: DataInicialExerc, DataFinalExerc, UtilCentroCusto,
// UtilLocalFisico, InicioUtilCentroCusto, InicioUtilLocalFisico, ControleEncargo,
// UsaControleGarantia, TipoContabilizacao. Branch names: UsaContabilidade,
// ApelidoEstab, NomeEstab. Another name raises ErroServico
// "Configuração desconhecida: <name>". A NULL date gives a null date; a missing
// company or branch gives an empty text, 0 or false.

#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class TnDMControleEstab {
public:
    QVariant Valor(int codigoEmpresa, int codigoEstab, const QString &nome);
    int AsInteger(int codigoEmpresa, int codigoEstab, const QString &nome);
    double AsFloat(int codigoEmpresa, int codigoEstab, const QString &nome);
    QDate AsDateTime(int codigoEmpresa, int codigoEstab, const QString &nome);
    bool AsBoolean(int codigoEmpresa, int codigoEstab, const QString &nome);
    QString AsString(int codigoEmpresa, int codigoEstab, const QString &nome);

    // Whether the account takes managerial (cost-centre) lines:
    // PLANOESPEC.CONTAGERENCIAL = '1'.
    bool ContaExigeRateioGerencial(int codigoEmpresa, qint64 contaCtb);

    void Refresh();

private:
    const QVariantMap &Empresa(int codigoEmpresa);
    const QVariantMap &Estab(int codigoEmpresa, int codigoEstab);

    QHash<int, QVariantMap> FEmpresas;
    QHash<QPair<int, int>, QVariantMap> FEstabs;
};

// The instance of the session's connection ("VexaDMControleEstab").
TnDMControleEstab &ControleEstab();
