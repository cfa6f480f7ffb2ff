/*
 * Builds the Siare file of a group of entries. The answers of a modal dialog are kept in a one-row
 * in-memory dataset and read back when the group is processed. Each entry yields a credit record,
 * a debit record or both, each with its account's classification from the company's chart.
 * Classifications are read once per group, and a missing account raises before any line is
 * written.
 */
#include "VexaDestinoArquivoSiare_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaArquivoLancamento.h"
#include "VexaLancamento.h"

#include <QHash>
#include <QSet>

namespace {

// The columns of the additional data, each asked with its hint and dictionary entry.
struct TPerguntaSiare {
    TnColunaResultado Coluna;
    QString Dica;
    QString Dicionario;
};

// The order of this table gives the order of the dataset's columns and the dialog's questions.
// Only the number gets a dictionary entry.
const TPerguntaSiare PerguntasSiare[] = {
    {{.Nome = QStringLiteral("CodigoEmpresaSiare"), .Tamanho = 2, .Rotulo = QStringLiteral("Código Empresa Siare")},
     QStringLiteral("Informe o código da Empresa no sistema Siare")},
    {{.Nome = QStringLiteral("TipoDocumento"), .Tamanho = 2, .Rotulo = QStringLiteral("Tipo do Documento")},
     QStringLiteral("Informe o tipo do documento para o sistema Siare")},
    {{.Nome = QStringLiteral("NumeroDocumento"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Número do Documento")},
     QStringLiteral("Informe o número do documento para o sistema Siare"), QStringLiteral("DICINTEGER")},
};

// The classification of every account of the group's companies, read once.
QHash<QPair<int, qint64>, QString> ClassificacoesSiare(const TGrupoLancamento &grupo)
{
    // A set, so each company of the group is queried once however many entries it has.
    QSet<int> empresas;
    for (const TVexaLancamento &l : grupo)
        empresas.insert(l.CodigoEmpresa);
    QHash<QPair<int, qint64>, QString> classificacoes;
    for (int empresa : empresas)
        for (const QVariantList &r :
             Nutildb::ConsultarSQL(QStringLiteral("select CONTACTB, CLASSIFCONTA from PLANOESPEC where CODIGOEMPRESA = :E"),
                                   {empresa})
                 .Linhas)
            classificacoes.insert({empresa, r.at(0).toLongLong()}, r.at(1).toString());
    return classificacoes;
}

} // namespace

TMapDadosSiare::TMapDadosSiare()
{
    Membro(QStringLiteral("CodigoEmpresaSiare"), CodigoEmpresaSiare);
    Membro(QStringLiteral("TipoDocumento"), TipoDocumento);
    Membro(QStringLiteral("NumeroDocumento"), NumeroDocumento);
}

TVexaDestinoArquivoSiare::TVexaDestinoArquivoSiare() : FDadosSiareCds(std::make_unique<TnClientDataSet>())
{
    FDadosSiareCds->setObjectName(QStringLiteral("cdsDadosSiare"));
    QList<TnColunaResultado> colunas;
    for (const TPerguntaSiare &p : PerguntasSiare)
        colunas.append(p.Coluna);
    FDadosSiareCds->DefinirColunas(colunas);
    FDadosSiareCds->CreateDataSet();
    // Runs after the dataset is created, so the members named in TMapDadosSiare can be tied to its
    // columns. ProcessarGrupoLancamentos reads the answers through them.
    Nfieldmapper_u::FieldMapper().MapearFields(FDadosSiareCds.get(), FDadosSiare);
}

TVexaDestinoArquivoSiare::~TVexaDestinoArquivoSiare() = default;

void TVexaDestinoArquivoSiare::ColetarInformacoesAdicionais()
{
    // Asked anew for each validation, starting empty.
    FDadosSiareCds->EmptyDataSet();
    TnPowerParam painel;
    QList<TnParametro> perguntas;
    for (const auto &[c, dica, dicionario] : PerguntasSiare) {
        const TnParametro proprio{.Alias = c.Nome, .Caption = c.Rotulo, .Dica = dica, .Dicionario = dicionario};
        perguntas << (c.Tipo == ftInteger ? Nparametros::Inteiro({}, proprio) : Nparametros::Texto({}, proprio));
    }
    Nparametros::Declarar(painel, perguntas);
    for (const TPerguntaSiare &p : PerguntasSiare)
        painel.Param(p.Coluna.Nome)->TamanhoMaximo = p.Coluna.Tamanho;
    TnPedidoModal pedido(QStringLiteral("Informações Adicionais para Arquivo Siare"), &painel);
    pedido.Largura = 400;
    // 23 per question plus 80, so three questions give 149.
    pedido.Altura = 23 * int(std::size(PerguntasSiare)) + 80;
    // The row is opened before the dialog so that a cancel can drop it and leave the dataset
    // empty.
    FDadosSiareCds->Insert();
    if (Ndialogs::ExibirModal(pedido) != mrOk) {
        FDadosSiareCds->Cancel();
        return;
    }
    for (const TPerguntaSiare &p : PerguntasSiare) {
        const QString texto = painel.Param(p.Coluna.Nome)->AsString().trimmed();
        // A blank answer sets nothing in the row.
        if (!texto.isEmpty())
            FDadosSiareCds->FieldByName(p.Coluna.Nome)->SetAsString(texto);
    }
    FDadosSiareCds->Post();
}

void TVexaDestinoArquivoSiare::ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo)
{
    if (grupo.Vazio())
        return;
    NarquivoLancamento::TDadosSiare dados;
    // An empty dataset, after a cancel or when nothing was asked, leaves the three values empty in
    // every record.
    if (!FDadosSiareCds->IsEmpty()) {
        dados.CodigoEmpresaSiare = FDadosSiare.CodigoEmpresaSiare->AsString();
        dados.TipoDocumento = FDadosSiare.TipoDocumento->AsString();
        dados.NumeroDocumento = FDadosSiare.NumeroDocumento->AsString();
    }
    const auto classificacoes = ClassificacoesSiare(grupo);
    auto classificacao = [&](const TVexaLancamento &l, double conta) {
        // The account is looked up by its whole part, as ClassificacoesSiare stores it: 31010.0
        // becomes 31010.
        auto it = classificacoes.find({l.CodigoEmpresa, qint64(conta)});
        // Raised before GravarArquivo, so the group leaves no file.
        if (it == classificacoes.end())
            throw EnErro(QStringLiteral("Arquivo Siare: a conta contábil %1 não existe no plano de contas da empresa %2.")
                             .arg(Nutil::FloatToStr(conta))
                             .arg(l.CodigoEmpresa));
        return it.value();
    };
    QStringList linhas;
    // One counter runs through the whole group. An entry with both accounts takes 1 for its credit
    // and 2 for its debit, and the next entry continues at 3.
    int contador = 1;
    for (const TVexaLancamento &l : grupo) {
        if (l.ContaCtbCred != 0)
            linhas << NarquivoLancamento::RegistroSiare(dados, l, QLatin1Char('C'), classificacao(l, l.ContaCtbCred),
                                                        QString(), contador++);
        if (l.ContaCtbDeb != 0) {
            // Only the debit record carries a cost centre, that of the first split. Credit
            // records, and entries without splits, get an empty one.
            const QString centro = l.Rateios.isEmpty() ? QString() : Nutil::FloatToStr(l.Rateios.first().CentroCusto);
            linhas << NarquivoLancamento::RegistroSiare(dados, l, QLatin1Char('D'), classificacao(l, l.ContaCtbDeb),
                                                        centro, contador++);
        }
    }
    GravarArquivo(linhas, nomeArquivo);
}
