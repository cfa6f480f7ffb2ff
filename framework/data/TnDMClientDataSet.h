#pragma once
// The table data module: one table's rows in nClientDataSet, its field
// definitions and rules, the checks before each post, and the writing of the
// change log through its provider. Maintenance modules (PegarTipoObjeto 1) and
// lookups (2) derive from it and override the steps they need, calling the
// inherited step first.

#include "Nutilform.h"
#include "TnDM.h"
#include "TnDadosPessoa.h"
#include "TnFiltroInativos.h"
#include "TnProvedor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <QVariant>
#include <memory>
#include <vector>

class EnErro;
class TnClientDataSet;
class TnDefinicaoCampo;
class TnField;

enum TnTipoForm { ntfCadPage, ntfConGrid, ntfConPersonalizado };

// Origin of a row (ORIGEMDADO): written by a process, typed, imported.
enum TnOrigemDado { odProcesso = 1, odDigitado = 2, odImportado = 3 };

struct TnInfoDetalhe {
    QString Classe;
    QString CamposMestre;
    QString CamposDetalhe;
    QString Filtro;
    QString Titulo;
    QString Texto;
};

class TnDMClientDataSet : public TnDM {
    Q_OBJECT
public:
    explicit TnDMClientDataSet(QObject *parent = nullptr);
    ~TnDMClientDataSet() override;

    TnClientDataSet *nClientDataSet() const { return FCds; }
    TnProvedor *Provedor() const { return FProvedor.get(); }

    // ---- Declaration --------------------------------------------------------------------
    QString Tabela;
    // The statement that reads the rows; empty: every column of Tabela.
    QString CommandText;
    // Instance name of the partner module (a lookup's maintenance module or a
    // maintenance module's lookup).
    QString CadCons;
    QString Caption;
    QString OrdemCaption;
    TnTipoForm TipoForm = ntfCadPage;

    // The definition of a field, created on first use.
    TnDefinicaoCampo &Definir(const QString &campo);
    TnDefinicaoCampo *Definicao(const QString &campo) const;

    // ---- Class operations -----------------------------------------------------------------
    // ";"-separated key columns; default: the table's primary key.
    virtual QString ChavePrimaria() const;
    // 1 maintenance module, 2 lookup.
    virtual int PegarTipoObjeto() const { return 1; }
    // Selection names limiting the rows ("CodigoEmpresa"). GerarPrincAction is
    // the base data module's class operation.
    virtual QString PegarVerificaSelecao() const { return QString(); }

    // ---- Steps -------------------------------------------------------------------------------
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    virtual void AntesConfigurar(QObject *form);
    virtual void DepoisConfigurar(QObject *form);
    // Configures every field: dictionary, definition, ConfigurarCampo.
    virtual void ConfigurarTabela();
    virtual void ConfigurarCampo(TnField *campo);
    // Runs when the user leaves a field's editor.
    virtual void ChecarConfigurarCampo(TnField *campo);
    // Values of a new row (after the definitions' defaults; an imported row once
    // the import filled it), and of an edited row holding changes, before it is
    // checked and posted.
    virtual void ConfigurarAutoValor();
    // Row stamps, for ConfigurarAutoValor: when the row is being inserted or holds
    // changes, CODIGOUSUARIO := the session's user (null when none is logged in),
    // DATAHORAUSUARIO := Nutil::Now() and ORIGEMDADO := 3 in import mode, else 2.
    // Columns the dataset lacks are left alone.
    void CarimbarRegistro();
    virtual void ConfigurarAutoRequerido();
    // Checks before every post: the inherited step checks required fields,
    // bounds, constraints and unchangeable keys, raising EnField. After the
    // module's checks (so that a module refusing a code in words of its own
    // keeps them), each field backed by a lookup whose code is new or changed
    // must name a row the lookup offers for it (VerificarCodigosLookup).
    virtual void ValidarDado();
    // Where the code of a field is sought on post: the lookup class, its key
    // column (the last of CamposChaveLookup, else the field's name) and the
    // condition (CondicaoLookup). False for a field not sought: none of the
    // module's own rows, no lookup, a lookup class not loaded, a lookup held in
    // memory (a vocabulary), a field of the selection (the session's company),
    // or the module's key in a lookup of its own table.
    struct TnLookupDoCampo {
        QString Classe;
        QString Coluna;
        QString Condicao;
    };
    bool LookupDoCampo(const TnField *campo, TnLookupDoCampo &lookup) const;
    // Builds the reading statement (skipped with FIgnorarPrepararSQL).
    virtual void PrepararSQL();
    void Refresh() override;
    virtual bool PodeFecharCadastro();
    // Asked when the user closes the module's form (its detail pages' modules
    // too): false keeps the form open. The module asks its own questions here;
    // an error raised is shown and keeps the form open as well.
    virtual bool onCloseQueryEvent() { return true; }
    // Ok of the module's modal form, after pending edits were posted: raises
    // to keep the form open (a distribution that does not add up).
    virtual void ConfirmarFormModal() {}
    // Set by the view while the module's form is shown: closes it as Ok would
    // (the module asks, for example, once its rows add up). Empty otherwise.
    std::function<void()> FecharForm;
    virtual void DoFormDestroy();
    virtual bool HouveAlteracoes() const;
    // Form metadata; the defaults give nothing.
    virtual QString GetFormClass() const { return QString(); }
    // The detail module of a class created by CriarDetalhe; null when none.
    virtual TnDMClientDataSet *GetDetalhe(const QString &classe) const;
    virtual QString GetCampoParaDistanciaFrame() const { return QString(); }
    virtual QString PegarJsonConfigExtra() const { return QString(); }
    virtual void LimparChaveConfig() {}

    // Dataset handlers, installed on nClientDataSet.
    virtual void nClientDataSetAfterOpen(TnClientDataSet *ds);
    virtual void nClientDataSetNewRecord(TnClientDataSet *ds);
    virtual void nClientDataSetBeforePost(TnClientDataSet *ds);
    virtual void nClientDataSetAfterPost(TnClientDataSet *ds);
    virtual void nClientDataSetBeforeDelete(TnClientDataSet *ds);
    virtual void nClientDataSetAfterDelete(TnClientDataSet *ds);
    virtual void nClientDataSetAfterScroll(TnClientDataSet *ds);

    // Provider events.
    virtual void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied);
    virtual void AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind);
    virtual void UpdateError(const EnErro &erro, TnClientDataSet *delta, TnUpdateKind kind,
                             TnResolverResponse &resposta);
    // After the change log was written to the database (on the desktop after each
    // post or delete; in the web modes when the request's changes are saved).
    virtual void nClientDataSetAfterApplyUpdates(TnClientDataSet *ds);

    // ---- Opening and saving -----------------------------------------------------------------
    // Reads the rows (limited to the selection) and configures the fields. A
    // module's own statement that lacks a column of the selection is an error.
    void Abrir();
    // Limits the next readings further to the rows whose fields equal the given
    // values (names ignore case; a null value matches null), bound into the
    // statement; a name that is not a column of the module's own statement is
    // an error. An empty list lifts the limit.
    void SetFiltroCampos(const QList<QPair<QString, QVariant>> &filtros);
    const QList<QPair<QString, QVariant>> &FiltroCampos() const { return FFiltroCampos; }
    // The statement the next reading runs, with its bound values (the
    // selection and the field limits), for a caller that reads the rows
    // itself without opening the module (a search that only tests a key).
    // Given columns (SQL, of the module's rows), the same rows give only them.
    std::pair<QString, QVariantList> Leitura(const QString &colunas = QString());
    // Writes the change log; on an error the apply is undone, the rows stay in the
    // change log and the error is raised. On the desktop it runs after each post
    // and delete (OnLine); in the web modes rows are only posted and the request
    // saves them all with Gravar, so that saves of details follow the apply.
    void Gravar();
    // The web modes (web client, web-server executable, web).
    static bool ModoWeb();

    // ---- Options --------------------------------------------------------------------------------
    // Write after each post and delete.
    bool OnLine = true;
    bool PodeAlterarChave = true;
    bool FAutoInsert = true;
    bool FIgnorarPrepararSQL = false;
    // The rows are given (a dialog's in-memory list): the user only changes
    // their editable fields, so the form shows no record steps (insert,
    // delete, edit, navigation, ...).
    bool LinhasFixas = false;
    // The grid's columns fill its width, each in proportion to its field's
    // display width, and fit again when the window is resized.
    bool ColunasAjustadas = false;
    // 2: open empty until the user searches.
    int FPerfCadNaoTrazNadaManual = 0;
    bool FImportacao = false;
    // The change of the row being posted (insert or modify) or deleted, kept
    // until the next one: read by the after-post and after-delete steps.
    TnUpdateKind FCDSUpdateKind = ukModify;
    void SetPodeRefresh(bool pode) { FPodeRefresh = pode; }
    bool PodeRefresh() const { return FPodeRefresh; }

    // ---- Fields -----------------------------------------------------------------------------------
    // Not importing, in edit or insert, and the field empty (null or blank text).
    bool IsSugerir(TnField *campo = nullptr) const;
    void EdEnabledField(TnField *campo, bool habilitado);
    void EdEnabledField(const QString &campo, bool habilitado);
    bool EdFieldEnabled(const QString &campo) const;
    void EdRequiredField(TnField *campo, bool requerido);
    void EdRequiredField(const QString &campo, bool requerido);
    // The column of the lookup row whose key equals the field's value; null when none.
    QVariant EdFindValueDataSetLookup(const QString &nomeCampo, const QString &coluna);
    // The user entering and leaving a field's editor.
    void EntrarCampo(const QString &campo);
    void SairCampo(const QString &campo);
    // Selects the editor's text after a suggestion (remembered for the form).
    void SelecionarConteudo(TnField *campo);
    TnField *CampoSelecionado() const { return FCampoSelecionado; }

    // ---- Person fields (a supplier's code) ------------------------------------------------------
    // Loads the data of the person whose code the field holds, shown beside the
    // field's editor on the form (nothing when the field is empty or no such
    // person exists).
    void SetarDadosPessoa(TnField *campo);
    // The set-text step of a person field: an empty text clears it, otherwise
    // the code of the person the text names (code, CNPJ/CPF or name, see
    // TnDadosPessoa::Procurar) is stored and the person's data loaded. Raises
    // EnErro, the value unchanged, when the text names no person or several.
    void CODIGOPESSOASetText(TnField *campo, const QString &texto);
    // The data last loaded for the field; null when none were ever loaded.
    const TnDadosPessoa *DadosPessoa(const QString &campo) const;

    // ---- Lookup grid -------------------------------------------------------------------------------
    // The inactive-rows rule the lookup grid of the module (TnFrmConGridInativo)
    // starts from; DepoisConfigurar sets its kind, fields and inactive values.
    TnFiltroInativos &FiltroInativos() { return FFiltroInativos; }

    // ---- Actions of the form ------------------------------------------------------------------------
    // Ordinal 0 is insert ("nActFInserir"), 1 delete ("nActFExcluir").
    void HabilitaDesabilitaActions(const QList<int> &acoes, bool habilitar);
    void ConfigurarActionForm(const QString &acao, bool habilitar);
    bool ActionHabilitada(const QString &acao) const;

    // ---- Details and partners --------------------------------------------------------------------------
    // Creates and opens a detail module whose rows are those matching the current
    // master row on the key fields (same names on both sides); a new detail row
    // takes the master's values.
    TnDMClientDataSet *CriarDetalhe(const QString &classe, const QString &camposChave);
    // Ends the master's handling of the detail: it no longer follows the master
    // row and is handed to the caller (freed when the caller drops it).
    TnDMPtr DetalheUnRegister(const QString &classe);
    void AddInfoDetalhe(const QString &classe, const QString &camposMestre, const QString &camposDetalhe,
                        const QString &filtro, const QString &titulo, const QString &texto = QString());
    const QList<TnInfoDetalhe> &InfoDetalhes() const { return FInfoDetalhes; }
    // A partner saved a row: take its values (default: the row of the same key
    // is replaced or added).
    virtual void SincroCopiarDados(TnClientDataSet *origem);
    // A partner deleted the row of these key values.
    virtual void SincroDeletar(const QString &camposChave, const QVariantList &valores);

    // True while the module (instance or class name) is inserting a row.
    static bool GetFormInsercao(const QString &nomeModulo, TnClientDataSet *ds = nullptr);

    // Opens a new instance of the class in import mode, appends and posts each row
    // (fields flagged not imported are skipped) and writes them; gives the count.
    static int ImportarRegistros(const QString &nomeClasse, const QList<QVariantMap> &linhas);

private:
    struct TnRegra;
    void InstalarEventos();
    // Raises EnField, naming the field's label and the code, for the first
    // field whose code no row of its lookup holds under the field's condition
    // (CondicaoLookup), within the row's company: one keyed read per field
    // inserted or changed (or whose condition reads the row); an empty field
    // (a numeric zero is the old "no code") and the fields LookupDoCampo
    // leaves out are not sought.
    void VerificarCodigosLookup();
    void CarregarLinhas(TnClientDataSet *ds);
    // The reading statement of the columns given (every column when empty),
    // its values in FValoresSQL.
    QString MontarLeitura(const QString &colunas);
    // The module's own statement as a derived table ("select * from (...) alias").
    static QString LeituraDerivada(const QString &sql, const QString &colunas = QStringLiteral("*"));
    // Whether the module's own statement gives a column of that name (its
    // columns read once per statement, without rows).
    bool ColunaPropria(const QString &nome);
    void MontarRegras();
    void AvaliarRegras(TnField *mudou);
    void Sincronizar(bool apagado, const QVariantList &chave);
    QVariantList ValoresChave() const;

    TnClientDataSet *FCds = nullptr;
    std::unique_ptr<TnProvedor> FProvedor;
    std::vector<std::unique_ptr<TnDefinicaoCampo>> FDefinicoes;
    std::vector<std::unique_ptr<TnRegra>> FRegras;
    QHash<QString, bool> FAcoes;
    QList<TnInfoDetalhe> FInfoDetalhes;
    std::vector<TnDMPtr> FDetalhes;
    QString FSQL;
    QVariantList FValoresSQL;
    QString FColunasDe;             // the statement FColunasProprias were read for
    QStringList FColunasProprias;
    QList<QPair<QString, QVariant>> FFiltroCampos;
    QVariantList FChaveApagada;
    bool FPodeRefresh = true;
    bool FSincronizando = false;
    bool FAbrirVazio = false;
    int FProfundidadeRegras = 0;
    TnField *FCampoSelecionado = nullptr;
    QHash<QString, TnDadosPessoa> FDadosPessoa;
    TnFiltroInativos FFiltroInativos;
};

namespace Kxsfuncoes_u {
// Edit or insert with a modified field, or a non-empty change log.
bool HouveAlteracoes(TnClientDataSet *ds);

struct TnResultadoGravarCDS {
    int Inseridos = 0;
    int Alterados = 0;
};
// Inserts the rows whose key is new and, with sobrescrever, updates those whose
// key exists; inside the caller's transaction. The four trailing options are
// accepted and ignored.
TnResultadoGravarCDS GravarCDS(const QString &tabela, TnClientDataSet *ds, bool sobrescrever,
                                const QString &camposChave, bool = true, bool = false, bool = false, bool = true);
} // namespace Kxsfuncoes_u

namespace Nutildb {
// An editable query result: change log on, ApplyUpdates writes to the table by key.
// The caller owns the dataset.
TnClientDataSet *ExecutarSQLEditavel(const QString &sql, const QVariantList &valores, const QString &tabela,
                                     const QString &camposChave);
// Fills a dataset (opened when closed) with the rows of a query, without events.
void CarregarConsulta(TnClientDataSet *ds, const QString &sql, const QVariantList &valores);
} // namespace Nutildb

namespace Nutil {
// The lookup dataset of a field: the lookup class of its module's definition, or
// of the dictionary entry of the definition or of the field's name; the class's
// shared instance, opened. Null when the field has no lookup.
TnClientDataSet *PegarDefinicao(TnField *campo);
} // namespace Nutil
