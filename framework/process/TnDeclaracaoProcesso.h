#pragma once
// A process declared as data, as a table module is (TnDMTabela.h): its caption,
// the selection that limits it, its menu actions, its parameters bound to the
// members of its record, how its messages and transaction are handled, its
// form kind, its result datasets and the right a run by class name needs.
// What is data needs no override.
//
//   TVexaDPRecalculoEncargo::TVexaDPRecalculoEncargo(QObject *parent)
//       : TnDMPowerParam({.Caption = QStringLiteral("Recálculo de Encargo"),
//                         .Selecao = QStringLiteral("CodigoEmpresa"),
//                         .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\100 Bem"),
//                                    .Caption = QStringLiteral("Recálculo de Encargo"), .Ordem = 20}},
//                         .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
//                                        Nparametros::MesAno(&FParams.pPeriodoInicial,
//                                                            {.Alias = QStringLiteral("pPeriodoInicial"), ...})},
//                         .ExibirMensagens = true,
//                         .TransacaoPropria = true},
//                        parent) {}
//   VEXA_REGISTRAR_PROCESSO(TVexaDPRecalculoEncargo);
//
// The members take the panel's values before ValidarDado runs (the inherited
// ValidarDado copies them), so checks and the run read FParams, never Param().

#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnParametro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Declarations are designated initialisers that leave the members they do not
// need to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// A dataset the process fills and a view shows, published by name among the
// process's objects. A grid process's dataset is the one named "nClientDataSet".
struct TnResultado {
    QString Nome;
    QList<TnColunaResultado> Colunas;
    // The fields the rows are kept in order of ("DATAINICIAL;TIPOENCARGO").
    QString Indice;
};

// A run only the desktop makes (a split the user makes in a dialog): vexa-job
// marks the class in --list and --describe, and a run by name under the job
// executor is refused as a usage error ("Processo interativo: use o desktop.")
// before the values given are checked. Quando says when, as the user reads it;
// Regra, asked once the given values are in the panel, whether it holds.
// Unset Regra: not interactive.
struct TnInterativo {
    QString Quando;
    std::function<bool()> Regra;
    // Whatever the values given (the rows the run works on are a user's).
    static TnInterativo Sempre() { return {QString(), [] { return true; }}; }
};

struct TnDeclaracaoProcesso {
    // The panel's caption.
    QString Caption;
    // Selection names that limit the process ("CodigoEmpresa").
    QString Selecao;
    QList<TnAcaoMenu> Acoes;
    QList<TnParametro> Parametros;
    // The message tree is shown to the user after a run.
    bool ExibirMensagens = false;
    // The run opens its own transactions: the runner does not wrap it in one.
    bool TransacaoPropria = false;
    // The form class a view builds for the process; empty: the view's default.
    QString Form;
    QList<TnResultado> Resultados;
    // The right a run by class name needs when the process has no menu entry
    // in the current edition (empty: an administrator's).
    QString Direito;
    TnInterativo Interativo;
};

class TnPowerParam;
class TnPowerParamItem;

namespace Nparametros
{

// Copies each bound parameter's value into its member (see TnMembroParam);
// Padroes keeps the members' defaults, taken on the first call.
using TnValorPadrao =
    std::variant<std::monostate, QString, qint64, int, double, bool, QDate, QList<qint64>, QStringList>;
// An unbound item of a number, a whole number, a date or a month holds one
// too: converted as a bound one is (its process reads the panel itself).
void Vincular(const TnPowerParam &painel, const QList<TnParametro> &parametros, QList<TnValorPadrao> &padroes);
// The form a date ("dd/mm/aaaa") or month ("mm/aaaa") item takes; empty for
// another kind.
QString FormatoData(TnTipoParam tipo);
// A date or month item holding what is not one raises EnParam: the parameter's
// own refusal, and the form it takes.
void VerificarFormatoData(const QList<TnParametro> &parametros, const TnPowerParamItem &item);
// Copies the current value of the parameter bound to `membro` into `destino`
// (of the member's type) as Vincular converts it; `destino` is left alone when
// the item is empty or its value does not convert. Raises EnErro when no
// parameter is bound to `membro`.
void Ler(const TnPowerParam &painel, const QList<TnParametro> &parametros, TnMembroParam membro,
         TnMembroParam destino);

// The standard parameters, the one way a panel item is declared. Each takes
// what the process's entry has of its own (`proprio`: caption, hint, required
// flag, message, default, alias when not the standard's); the standard fills
// what the entry leaves out (an empty text, the kind Texto, a required flag not
// given), binds the member and marks the entry as its own (TnMarcaPadrao): the
// sweep fails on a panel item without the mark.
//   Nparametros::Bem(&FParams.pCodigoBem, {.Requerido = true, .Dica = QStringLiteral("...")})
// A null member (or none) declares the item unbound: its process reads the panel.
// Empresa, Empresas, Filiais, Bens, Bem, Codigo, Selecao, MesAno, Data,
// DataInicial, DataFinal, SimNao, Escolha, EscolhaMultipla, Inteiro, Numero,
// Arquivo, Texto, Memo, Diretorio.
// The one company the run works on (pCodigoEmpresa, lookup, required), marked
// as the run's company (vexa-job's --company fills or checks it).
TnParametro Empresa(TnMembroParam membro, TnParametro proprio = {});
// Companies: several at once, as an inclusion text (pCodigoEmpresa); not the
// run's company.
TnParametro Empresas(TnMembroParam membro, TnParametro proprio = {});
// Branches of the company: several at once, as an inclusion text (pCodigoEstab).
TnParametro Filiais(QString *membro, TnParametro proprio = {});
// Assets: several at once, as an inclusion text (pCodigoBem), required.
TnParametro Bens(QString *membro, TnParametro proprio = {});
// One asset, chosen in the asset lookup (pCodigoBem).
TnParametro Bem(qint64 *membro, TnParametro proprio = {});
// One code of a lookup: the entry names its alias and dictionary entry.
TnParametro Codigo(TnMembroParam membro, TnParametro proprio);
// Codes of a lookup, several at once, as an inclusion text: the entry names
// its alias and dictionary entry.
TnParametro Selecao(QString *membro, TnParametro proprio);
// A month/year (its first day), required: the entry names its alias and caption.
TnParametro MesAno(QDate *membro, TnParametro proprio);
// A date (dictionary DICDATA), required: the entry names its alias and caption.
TnParametro Data(QDate *membro, TnParametro proprio);
// The period of a run: pDataInicial "Data Inicial" and pDataFinal "Data Final",
// dates, required.
TnParametro DataInicial(QDate *membro, TnParametro proprio = {});
TnParametro DataFinal(QDate *membro, TnParametro proprio = {});
// Yes or no (dictionary DICSIMNAO): the entry names its alias and caption; not
// required unless it says.
TnParametro SimNao(TnMembroParam membro, TnParametro proprio);
// One of the choices of `proprio.Lista` ("Caption=code;..."): the entry names
// its alias and caption.
TnParametro Escolha(TnMembroParam membro, TnParametro proprio);
// Any of the choices of `proprio.Lista`, ticked in a check list (codes joined
// by ";"): the entry names its alias and caption.
TnParametro EscolhaMultipla(TnMembroParam membro, TnParametro proprio);
// A whole number: the entry names its alias and caption.
TnParametro Inteiro(TnMembroParam membro, TnParametro proprio);
// A number with decimals: the entry names its alias and caption.
TnParametro Numero(TnMembroParam membro, TnParametro proprio);
// A file to write: the entry names its alias.
TnParametro Arquivo(QString *membro, TnParametro proprio);
// A line of text: the entry names its alias and caption.
TnParametro Texto(TnMembroParam membro, TnParametro proprio);
// A text of several lines: the entry names its alias and caption.
TnParametro Memo(QString *membro, TnParametro proprio);
// A folder, chosen in the folder editor: the entry names its alias and caption.
TnParametro Diretorio(QString *membro, TnParametro proprio);

} // namespace Nparametros

// Registers a process class declared with TnDeclaracaoProcesso:
//   VEXA_REGISTRAR_PROCESSO(TVexaDPRecalculoEncargo);
#define VEXA_REGISTRAR_PROCESSO(Classe)                                                                                \
    VEXA_REGISTRAR_CLASSE(Classe);                                                                                     \
    [[maybe_unused]] static const bool vexaProcesso_##Classe = Nparametros::RegistrarDeclarado(#Classe)

namespace Nparametros
{
// Marks a class as registered by VEXA_REGISTRAR_PROCESSO (the sweep asks).
bool RegistrarDeclarado(const char *classe);
bool Declarado(const QString &classe);
} // namespace Nparametros
