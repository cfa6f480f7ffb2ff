#pragma once
// The current selection: name/value pairs chosen by the user (the company,
// optionally the branch) or set by a module for one opening ("CODIGOBEM").
// Names ignore letter case.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TnParams {
public:
    // Adds the pair, replacing the value of a name already present.
    void Add(const QString &nome, const QVariant &valor);
    void Remove(const QString &nome);
    bool Existe(const QString &nome) const;
    // Null when absent.
    QVariant Valor(const QString &nome) const;
    // True when the name is present with a value that is not null or blank.
    bool TemValor(const QString &nome) const;
    QStringList Nomes() const;
    int Count() const { return int(FItens.size()); }
    void Limpar() { FItens.clear(); }

private:
    qsizetype Indice(const QString &nome) const;
    QList<QPair<QString, QVariant>> FItens;
};

class TnSelecao {
public:
    TnParams &GetParams() { return FParams; }
    const TnParams &GetParams() const { return FParams; }

    // "CodigoEmpresa" and "CodigoEstab"; 0 when not chosen. Setting 0 removes.
    qint64 CodigoEmpresa() const;
    void SetCodigoEmpresa(qint64 codigo);
    qint64 CodigoEstab() const;
    void SetCodigoEstab(qint64 codigo);
    // Drops the chosen company and branch.
    void LimparEmpresa();

    // The names of a verify-selection text ("CodigoEmpresa;CodigoEstab") that
    // have no value in the selection.
    QStringList Faltantes(const QString &verificaSelecao) const;
    bool VerificaSelecao(const QString &verificaSelecao) const { return Faltantes(verificaSelecao).isEmpty(); }

private:
    qint64 Codigo(const QString &nome) const;
    void SetCodigo(const QString &nome, qint64 codigo);
    TnParams FParams;
};

// The program's selection.
TnSelecao &Selecao();

// The external variables read by the module, as texts of the selection:
// "gCodigoEmpresa" and "gCodigoEmpresaAtiva" give the selected company (empty
// when none), "gCodigoEstab" the selected branch or "0". Any other name gives
// the empty text.
QString ExternalVar(const QString &nome);
