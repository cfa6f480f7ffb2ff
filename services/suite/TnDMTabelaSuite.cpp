/*
 * Builds each suite table module from a declaration enriched before it reaches TnDMTabela:
 * ComRotulos puts per-table column captions and coded-value settings ahead of the module's own
 * field entries. GerarPrincAction builds menu actions only for the registration whose class name
 * begins with T, and CriarForm opens the dataset after the base form is created when it is still
 * closed.
 */
#include "TnDMTabelaSuite.h"

#include "TnClientDataSet.h"

#include <QHash>

namespace {

using Rotulo = QPair<QString, QString>;
using Rotulos = QList<Rotulo>;

// The captions of the stand-ins' columns, per table.
const QHash<QString, Rotulos> &RotulosSuite()
{
    // Built once, on the first call, by the lambda; a function-local static is initialised
    // thread-safely in C++11, and the returned reference lives as long as the program.
    static const QHash<QString, Rotulos> r = [] {
        QHash<QString, Rotulos> t{
            {QStringLiteral("EMPRESA"), {{"NOMEEMPRESA", "Nome"}}},
            {QStringLiteral("ESTAB"),
             {{"NOMEESTAB", "Nome"},
              {"APELIDOESTAB", "Apelido"},
              {"INSCRFEDERAL", "CNPJ"},
              {"USACONTABILIDADE", "Usa Contabilidade"},
              {"ATIVO", "Ativo"}}},
            {QStringLiteral("PLANOESPEC"),
             {{"CLASSIFCONTA", "Classificação"},
              {"DESCRCONTA", "Descrição"},
              {"DESCRCONTAAUX", "Descrição"},
              {"TIPOCONTA", "Tipo"},
              {"CONTAIMOB", "Conta do Imobilizado"},
              {"TIPOENCARGO", "Tipo de Encargo"},
              {"LIMITEENCARGO", "Limite do Encargo"},
              {"TAXAENCARGO", "Taxa do Encargo"},
              {"CONTAGERENCIAL", "Conta Gerencial"}}},
            {QStringLiteral("CENTROCUSTO"),
             {{"CLASSIFCENTROCUSTO", "Classificação"}, {"DESCRCENTROCUSTO", "Descrição"}, {"TIPOCENTROCUSTO", "Tipo"}}},
            {QStringLiteral("HISTORICOCTB"),
             {{"CODIGOHISTCTB", "Código"}, {"DESCRHISTCTB", "Descrição"}, {"ATIVO", "Ativo"}}},
            {QStringLiteral("PESSOA"),
             {{"CODIGOPESSOA", "Código"}, {"NOMEPESSOA", "Nome"}, {"INSCRFEDERAL", "CNPJ/CPF"}}},
            {QStringLiteral("USUARIO"),
             {{"CODIGOUSUARIO", "Código"},
              {"NOMEUSUARIO", "Usuário"},
              {"ADMINISTRADOR", "Administrador"},
              {"ATIVO", "Ativo"}}},
            {QStringLiteral("USUARIODIREITO"), {{"CODIGOUSUARIO", "Usuário"}, {"NOMEACAO", "Ação"}}},
            {QStringLiteral("LCTOCTB"),
             {{"CHAVELCTOCTB", "Lançamento"},
              {"DATALCTOCTB", "Data"},
              {"TRANSCTB", "Transação"},
              {"TIPOLANCAMENTO", "Tipo"},
              {"CONTACTBDEB", "Conta Débito"},
              {"CONTACTBCRED", "Conta Crédito"},
              {"CODIGOHISTCTB", "Histórico"},
              {"COMPLHIST", "Complemento do Histórico"},
              {"VALORLCTOCTB", "Valor"},
              {"SITUACAOLCTO", "Situação"},
              {"CODIGOORIGEM", "Origem"},
              {"CHAVEORIGEM", "Chave de Origem"},
              {"SEQORIGEM", "Sequência de Origem"}}},
            {QStringLiteral("LCTODOCUMENTOFISCAL"),
             {{"CODIGODOCUMENTOFISCAL", "Documento"},
              {"CODIGOPESSOA", "Pessoa"},
              {"NUMERONF", "Número"},
              {"ESPECIENF", "Espécie"},
              {"SERIENF", "Série"},
              {"SUBSERIENF", "Subsérie"},
              {"DATALCTO", "Data"},
              {"VALORCONTABIL", "Valor Contábil"},
              {"EMITENTENF", "Emitente"},
              {"CDMODELO", "Modelo"},
              {"CHAVENFE", "Chave da NF-e"}}},
            {QStringLiteral("LCTOFISENT"), {{"DATALCTOFIS", "Data"}, {"CODIGODOCUMENTOFISCAL", "Documento Fiscal"}}},
            {QStringLiteral("CSTPISCOFINSENT"),
             {{"CODIGOIMPOSTO", "Imposto"}, {"CODIGOCST", "CST"}, {"DESCRICAOCST", "Descrição"}}},
        };
        // The masks of the chart's and the cost centres' configuration.
        for (const char *tabela : {"CFGPLANOESPEC", "CFGCENTROCUSTO"})
            for (int i = 1; i <= 9; ++i)
                t[QLatin1String(tabela)] << Rotulo{QStringLiteral("MASCGRUPO%1").arg(i),
                                                   QStringLiteral("Máscara do Grupo %1").arg(i)};
        // Each configuration table gets nine entries appended in order, e.g. MASCGRUPO3 captioned
        // "Máscara do Grupo 3".
        return t;
    }();
    return r;
}

// The values of the stand-ins' coded columns as their captions, per table, so
// that the lookups show them as the maintenance modules do.
const QHash<QString, QList<TnCampoTabela>> &ValoresSuite()
{
    // Only PLANOESPEC has coded values: TIPOCONTA as a Sintética/Analítica list and CONTAIMOB
    // through the DICSIMNAO dictionary; other tables get none.
    static const QHash<QString, QList<TnCampoTabela>> v{
        {QStringLiteral("PLANOESPEC"),
         {{.Campo = QStringLiteral("TIPOCONTA"), .Lista = QStringLiteral("Sintética=1;Analítica=2")},
          {.Campo = QStringLiteral("CONTAIMOB"), .Dicionario = QStringLiteral("DICSIMNAO")}}},
    };
    return v;
}

// Takes the declaration by value so it can be changed and returned; the constructor moves it in.
TnDeclaracaoTabela ComRotulos(TnDeclaracaoTabela d)
{
    QList<TnCampoTabela> campos;
    // QHash::value gives an empty list for a table not in the hash, so such a table gets no
    // captions and keeps only what ValoresSuite adds.
    for (const auto &[campo, rotulo] : RotulosSuite().value(d.Tabela))
        campos << TnCampoTabela{.Campo = campo, .Rotulo = rotulo};
    campos << ValoresSuite().value(d.Tabela);
    // Generic entries first, the module's own Campos last: for TIPOCONTA in LanzaDMPlanoEspec the
    // caption and list entries come before the entry with Padrao 2.
    d.Campos = campos + d.Campos;
    return d;
}

} // namespace

// Every suite module passes through ComRotulos here, so no subclass repeats its table's captions.
TnDMTabelaSuite::TnDMTabelaSuite(TnDeclaracaoTabela declaracao, QObject *parent)
    : TnDMTabela(ComRotulos(std::move(declaracao)), parent)
{
}

void TnDMTabelaSuite::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                       const TnConjuntoModulos &modulos) const
{
    // VEXA_REGISTRAR_SUITE registers each class twice; only the name with the leading T, e.g.
    // TCorvoDMEmpresa rather than CorvoDMEmpresa, adds actions, so each menu entry is built once.
    if (NomeClasse().startsWith(QLatin1Char('T')))
        TnDMTabela::GerarPrincAction(lista, onExecute, modulos);
}

void TnDMTabelaSuite::CriarForm()
{
    TnDMTabela::CriarForm();
    // Abrir is called only when the base form left the dataset closed, so an already active
    // dataset is not opened again.
    if (!nClientDataSet()->Active())
        Abrir();
}
