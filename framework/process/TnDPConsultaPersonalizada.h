#pragma once
// The custom query designer and runner.
//
// The designer (TnDPConfiguradorConsultaPersonalizada) offers a catalogue of
// registered modules in groups; the user picks tables, columns and filters and
// saves the query, which becomes a menu action of the designer's action type
// beside the designer's own entry. The runner (TnDPConsultaPersonalizada) runs
// a saved query (pConsulta) into its banded grid, exported as CSV like any grid.
// A module derives both to offer its tables and its builder (join links), and
// binds its runner to the action type (Nutilform::SetActionPowerInfo).

#include "TnConstrutorConsultaPersonalizada.h"
#include "TnDMPowerParam.h"
#include "TnDMPowerParamcxGrid.h"

#include <QObject>
#include <functional>
#include <memory>

struct TnGrupoCatalogoConsulta {
    QString Nome;
    QList<TnEntradaCatalogoConsulta> Entradas;
};

using TnFabricaConstrutorConsulta = std::function<std::unique_ptr<TnConstrutorConsultaPersonalizada>(
    const TnDefinicaoConsulta &, TnPowerParam *)>;

// The designer's form model: the catalogue, the query being designed, the
// builder class. The view (framework/ui) shows it and edits Definicao.
class TnFormConfigConsulta : public QObject {
    Q_OBJECT
public:
    explicit TnFormConfigConsulta(QObject *parent = nullptr);

    void AddTabela(const QString &classe, const QString &grupo, const QString &tipo, const QString &texto4,
                   const QString &texto5, const QString &visao, const QStringList &lista);
    // The groups in the order first named, each with its entries in the order
    // added; entries whose class is not registered are left out.
    void RebuildNavBar();
    const QList<TnGrupoCatalogoConsulta> &Grupos() const { return FGrupos; }
    // The entry of a class; nullptr when not in the catalogue.
    const TnEntradaCatalogoConsulta *Entrada(const QString &classe) const;
    // The columns a user may choose of an entry (Raises EnErro as Fonte does).
    QStringList Colunas(const QString &classe) const;

    void SetTipoAction(int tipo) { FTipoAction = tipo; }
    int TipoAction() const { return FTipoAction; }
    void SetClasseConstrutor(TnFabricaConstrutorConsulta fabrica) { FFabrica = std::move(fabrica); }
    std::unique_ptr<TnConstrutorConsultaPersonalizada> CriarConstrutor() const;

    // The query being designed.
    TnDefinicaoConsulta Definicao;
    // Adds a table of the catalogue (with its view) to the query; gives its position.
    int IncluirTabela(const QString &classe);

    // The statement of the query as the builder makes it.
    TnSQLConsulta MontarSQL() const;
    // Checks the query (its tables in the catalogue, and it must build) and saves
    // it with the designer's action type.
    qint64 Salvar();

    // Told when the user changes the tables of the query.
    std::function<void()> OnAlterarTabelas;

Q_SIGNALS:
    void NavBarAlterada();

private:
    QList<TnEntradaCatalogoConsulta> FEntradas;
    QList<TnGrupoCatalogoConsulta> FGrupos;
    int FTipoAction = 10;
    TnFabricaConstrutorConsulta FFabrica;
};

class TnDPConfiguradorConsultaPersonalizada : public TnDMPowerParam {
    Q_OBJECT
public:
    // Declared as data: its menu entry is where the saved queries are listed too.
    explicit TnDPConfiguradorConsultaPersonalizada(TnDeclaracaoProcesso declaracao, QObject *parent = nullptr);
    ~TnDPConfiguradorConsultaPersonalizada() override;

    // The saved queries of the designer's action type, each an action opening
    // the class bound to that type with its code, under the category of the
    // designer's first entry, then the designer's own entries.
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;

    // The designer form of the process (its model), set when the form is configured.
    TnFormConfigConsulta *AFormConfig = nullptr;

    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    // Shows the statement of the query being designed in the messages.
    virtual void ActMostrarSQLExecute(QObject *sender);
    // Interactive: refused without a user's form.
    void ValidarDado() override;
    // Saves the query being designed.
    void Executar() override;

    TnFormConfigConsulta &FormConfig() { return FFormConfig; }

private:
    TnFormConfigConsulta FFormConfig;
};

class TnDPConsultaPersonalizada : public TnDMPowerParamcxGrid {
    Q_OBJECT
public:
    explicit TnDPConsultaPersonalizada(QObject *parent = nullptr);
    ~TnDPConsultaPersonalizada() override;

    struct TParams {
        qint64 pConsulta = 0;
    };

    // Makes the builder of the query read (FConstrutor): the framework's own.
    virtual void CreateContructor();
    TnConstrutorConsultaPersonalizada *Construtor() const { return FConstrutor.get(); }
    const TnDefinicaoConsulta &Definicao() const { return FDefinicao; }

    // Reads the saved query, refuses it when it reads anything outside the
    // catalogue, builds its statement and fills the grid.
    void Executar() override;

protected:
    // The catalogue the module's designer offers: what its saved queries may read
    // (none without a module's own).
    virtual QList<TnEntradaCatalogoConsulta> Catalogo() const { return {}; }

    TParams FParams;
    TnDefinicaoConsulta FDefinicao;
    std::unique_ptr<TnConstrutorConsultaPersonalizada> FConstrutor;
};
