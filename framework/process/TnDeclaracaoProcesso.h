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
//                                        {.Alias = QStringLiteral("pPeriodoInicial"), ...,
//                                         .Membro = &FParams.pPeriodoInicial}},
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
};

class TnPowerParam;

namespace Nparametros
{

// Copies each bound parameter's value into its member (see TnMembroParam);
// Padroes keeps the members' defaults, taken on the first call.
using TnValorPadrao =
    std::variant<std::monostate, QString, qint64, int, double, bool, QDate, QList<qint64>, QStringList>;
void Vincular(const TnPowerParam &painel, const QList<TnParametro> &parametros, QList<TnValorPadrao> &padroes);

// The standard parameters.
// The company (lookup, required).
TnParametro Empresa(qint64 *membro, const QString &alias = QStringLiteral("pCodigoEmpresa"));
// Branches of the company: several at once, as an inclusion text.
TnParametro Filiais(QString *membro, const QString &alias = QStringLiteral("pCodigoEstab"));
// Assets: several at once, as an inclusion text.
TnParametro Bens(QString *membro, const QString &alias = QStringLiteral("pCodigoBem"));
// One asset, chosen in the asset lookup. `proprio` gives what the process's
// entry has of its own (caption, required flag, hint, message; alias when not
// "pCodigoBem"); kind, dictionary, lookup field and member are the standard's:
//   Nparametros::Bem(&FParams.pCodigoBem, {.Requerido = true, .Dica = QStringLiteral("...")})
TnParametro Bem(qint64 *membro, TnParametro proprio = {});
// A month/year (its first day), required.
TnParametro MesAno(QDate *membro, const QString &alias, const QString &caption);
// A date, required.
TnParametro Data(QDate *membro, const QString &alias, const QString &caption);
// A file to write.
TnParametro Arquivo(QString *membro, const QString &alias, const QString &caption);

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
