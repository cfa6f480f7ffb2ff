#pragma once
// Charts of classifications kept per company (physical locations, asset groups):
// nine masks per company, one per group (the first digit of a classification),
// and the chart itself, a tree of synthetic rows over analytic ones. The masks'
// module and the chart's module of each chart derive from the two bases here;
// the chart's rows are checked against the tree by TnClassification.

#include "TnClassification.h"
#include "TnDMTabela.h"

#include <array>
#include <optional>

namespace VexaPlano
{
constexpr int Grupos = 9;
// The group of a classification: its first character, 1 when that is not a digit.
int Grupo(const QString &classificacao);
// Whether the company uses physical locations (CFGEMPRESAPAT.UTILLOCALFISICO = "1").
bool UsaLocalFisico(const QVariant &empresa);
} // namespace VexaPlano

// The nine masks of a company (MASCGRUPO1..MASCGRUPO9): only "9" and "." typed,
// masks 2 to 9 following mask 1 through the declared value expression, mask 1
// copied to the others when left while inserting, each mask checked on save, group
// by group.
class TVexaDMCfgMascaras : public TnDMTabela
{
    Q_OBJECT
public:
    struct TRegras {
        // Caption and hint of mask g ("%1": g; an empty hint: none).
        QString Rotulo, Dica;
        // The value expression of masks 2..9 ("%1": the mask's group).
        QString Seguir;
        // Messages of a mask not beginning with "9." and of a mask of a bad layout ("%s": the group).
        QString (*PrimeiroDigito)();
        QString (*Formato)();
    };
    TVexaDMCfgMascaras(TnDeclaracaoTabela declaracao, TRegras regras, QObject *parent = nullptr);

    void ValidarDado() override;
    void DepoisConfigurar(QObject *form) override;

protected:
    // A check of the company before the masks' (none here).
    virtual void ValidarEmpresa() {}

private:
    static TnDeclaracaoTabela ComMascaras(TnDeclaracaoTabela declaracao, const TRegras &regras,
                                          TVexaDMCfgMascaras *dm);
    void SairMascara1(TnField *campo);

    TRegras FRegras;
};

// The columns of a chart and the table of its masks.
struct TVexaColunasPlano {
    QString Classificacao;
    // 1 synthetic, 2 analytic.
    QString Tipo;
    // The row's own key (the company is the other).
    QString Chave;
    QString TabelaMascaras;
};

// A chart's module: a classification typed is laid out in its group's mask; a row
// saved or deleted is checked against the tree first (any refusal a field error on
// the classification), and the tree kept in step after.
class TVexaDMPlano : public TnDMTabela
{
    Q_OBJECT
public:
    TVexaDMPlano(TnDeclaracaoTabela declaracao, TVexaColunasPlano colunas, QObject *parent = nullptr);

    // The mask of group g of the current row's company; empty without masks.
    QString GetMask(int grupo);
    // The editor's text after a key went in (a digit, keypad digit or decimal,
    // comma, period), kept in the group's mask; other keys leave it.
    QString ClassifContaDoKeyUp(int tecla, const QString &texto);

    void nClientDataSetAfterOpen(TnClientDataSet *ds) override;
    void nClientDataSetBeforePost(TnClientDataSet *ds) override;
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;
    void nClientDataSetAfterDelete(TnClientDataSet *ds) override;
    void ConfigurarCampo(TnField *campo) override;
    void Refresh() override;

    TnClassification nClassification;

protected:
    // Reads the company's settings when the row's company changed.
    void PegarConfigEmpresa();
    // What a company's settings hold beyond the masks; false: the company has
    // no masks to read (none here).
    virtual bool LerConfigEmpresa(const QVariant &) { return true; }
    // A field error on the classification when the company has no masks.
    void ExigirMascaras(const QString &mensagem);
    TnField *Campo(const QString &nome) const;

    TVexaColunasPlano FColunas;

private:
    // Runs a check of the tree; its refusal becomes a field error on the classification.
    template <class F> void NaClassificacao(F passo);
    QVariantList Chave() const;

    // The masks as read (a null mask empty); none when the company has no row.
    std::optional<std::array<QString, VexaPlano::Grupos>> FMascGrupos;
    bool FMascara1Nula = true;
    QVariant FEmpresaLida;
    QVariantList FChaveApagada;
};
