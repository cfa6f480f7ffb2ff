#pragma once
// "Duplicar Bem": new assets modelled on the current one. The user gives the
// number of copies and picks which additions of the current asset number are
// reproduced; each copy becomes a new asset number whose additions are the
// picked ones renumbered from 0, with the description and value of the
// addition it comes from and every detail row (allocations, configurations,
// credit rules and instalments, purchase documents, group details, charges) of
// the current asset. Everything is written in one transaction, under the
// company's numbering lock: a number or plate taken meanwhile by another user
// undoes the whole run.

#include "Nfieldmapper_u.h"
#include "Nutilform.h"

#include <QList>
#include <QString>
#include <memory>

class IBem;
class TnDMClientDataSet;
struct TValoresNovoBem;

// The list of new assets, by field.
class TMapBem : public TnMapaCampos {
public:
    TnField *DESCRISAO = nullptr;
    TnField *NUMEROBEM = nullptr;
    TnField *ADICAO = nullptr;
    TnField *NUMEROCHAPEIRA = nullptr;
    TnField *VALOR = nullptr;
    TMapBem()
    {
        Membro(QStringLiteral("DESCRISAO"), DESCRISAO);
        Membro(QStringLiteral("NUMEROBEM"), NUMEROBEM);
        Membro(QStringLiteral("ADICAO"), ADICAO);
        Membro(QStringLiteral("NUMEROCHAPEIRA"), NUMEROCHAPEIRA);
        Membro(QStringLiteral("VALOR"), VALOR);
    }
};

// An addition picked in the additions dialog.
struct TAdicaoDuplicada {
    QString Descricao;
    double Valor = 0;
};

class TVexaServicoDuplicarBem {
public:
    TVexaServicoDuplicarBem();
    ~TVexaServicoDuplicarBem();

    // The whole run on the asset of that code: the number of copies, the two
    // dialogs, the writing. Cancelling a dialog, 0 copies or no addition picked
    // end it silently; a failure rolls everything back and raises "Erro ao
    // gravar os bens: " with its message.
    void DuplicarBem(qint64 codigoBem);

    // The new assets: for each copy k (0-based) and each picked addition, in
    // order, number primeiroNumero + k and the addition's position; the plate
    // number + addition when the original has a plate and the company uses them.
    static QList<TValoresNovoBem> MontarListaBens(const QList<TAdicaoDuplicada> &adicoes, int quantidade,
                                                  qint64 primeiroNumero, bool usaChapeira,
                                                  const QString &chapeiraOriginal);

    // Writes the new assets as copies of the asset `origem` of the company in one
    // transaction, under the company's numbering lock; a number or plate already
    // in use, or any failure, rolls everything back and raises "Erro ao gravar
    // os bens: " with its message.
    static void GravarBens(qint64 origem, int empresa, const QList<TValoresNovoBem> &bens);

private:
    void RecolherInformacoes();
    void SelecionarAdicoes(qint64 codigoBem);
    // Shows the dialog modally; anything but OK aborts the run silently.
    static void ConfirmarInformacoes(TnDMClientDataSet *dialogo);
    void CriarListaBens(qint64 codigoBem);
    void GravarNovosBens();
    // Inside the write transaction, under the numbering lock.
    static void VerificarNumerosEChapeiras(int empresa, const QList<TValoresNovoBem> &bens);
    void LiberarDialogos();

    int FQuantidade = 0;
    std::unique_ptr<IBem> FBemOriginal;
    TnDMPtr FFormAdicoes;
    TnDMPtr FForm;
    TMapBem FBem;
};

// The library's instance.
TVexaServicoDuplicarBem &ServicoDuplicarBem();
