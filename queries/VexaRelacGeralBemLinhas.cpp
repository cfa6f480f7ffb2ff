#include "VexaRelacGeralBemLinhas.h"

#include "Nutil.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnProgresso.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace VexaRelacGeralBem {

namespace {

struct TCampo {
    const char *Nome;
    TnFieldType Tipo;
    int Tamanho;
    const char *Rotulo;
    bool Visivel = true;
};

const QString FormatoValor = QStringLiteral("#,##0.00");
const QStringList ComFormatoValor = {
    QStringLiteral("VALAQUISICAO"), QStringLiteral("ENCACUMULADO"), QStringLiteral("ENCPERIODO"),
    QStringLiteral("VALRESIDUAL"),  QStringLiteral("PERCENTUALENC"), QStringLiteral("QUOTAMENSAL"),
    QStringLiteral("PERCDEPRECIADO"), QStringLiteral("VALORCONTABIL")};

// The fields in declaration order.
const TCampo Campos[] = {
    {"CODIGOESTAB", ftInteger, 0, "Filial", false},
    {"CODIGOCONTA", ftFloat, 0, "Código Alocação", false},
    {"CONTACTBREL", ftFloat, 0, "Conta Contábil"},
    {"CODIGOBEM", ftFloat, 0, "Chave do Lançamento"},
    {"NUMEROBEM", ftFloat, 0, "Número do Bem"},
    {"SITUACAO", ftInteger, 0, "Situação"},
    {"DATASITUACAO", ftDate, 0, "Data Situação"},
    {"ADICAO", ftSmallint, 0, "Adição"},
    {"CHAPEIRA", ftString, 20, "Chapeira"},
    {"DESCRICAO", ftString, 300, "Descrição"},
    {"QUANTIDADE", ftFloat, 0, "Quantidade"},
    {"DATAAQUISICAO", ftDateTime, 0, "Data Aquisição"},
    {"VALAQUISICAO", ftFloat, 0, "Valor Aquisição"},
    {"ENCACUMULADO", ftFloat, 0, "Encargo Acumulado"},
    {"ENCPERIODO", ftFloat, 0, "Encargo Período"},
    {"VALRESIDUAL", ftFloat, 0, "Valor Residual"},
    {"PERCENTUALENC", ftFloat, 0, "Percentual Encargo"},
    {"QUOTAMENSAL", ftFloat, 0, "Quota Mensal"},
    {"PERCDEPRECIADO", ftFloat, 0, "% Depreciado"},
    {"DESCTIPODEPRECIACAO", ftString, 50, "Parâmetro"},
    {"VALTIPODEPRECIACAO", ftString, 50, "Valor Parâmetro"},
    {"TIPOREGISTRO", ftSmallint, 0, "Tipo Registro", false},
    {"DATAGARANTIA", ftDate, 0, "Data Garantia"},
    {"NUMEROCHAPEIRA", ftString, 15, "Número Chapeira"},
    {"NUMERONF", ftFloat, 0, "Número NF"},
    {"ESPECIENF", ftString, 8, "Espécie NF"},
    {"SERIENF", ftString, 4, "Série NF"},
    {"DATALCTO", ftDate, 0, "Data NF"},
    {"VALORCONTABIL", ftFloat, 0, "Valor NF Venda"},
    {"EhTotalBem", ftBoolean, 0, "Total Bem", false},
    {"CODIGOPESSOA", ftInteger, 0, "Fornecedor"},
    {"NOMEPESSOA", ftString, 150, "Nome Fornecedor"},
    {"INSCRFEDERAL", ftString, 20, "Inscrição Federal"},
    {"CODIGOFAMILIA", ftInteger, 0, "Grupo"},
    {"DESCRICAOFAMILIA", ftString, 50, "Descrição Grupo"},
    {"PERIODO", ftDate, 0, "Período"},
};

// The columns of a line, in the order of Campos.
enum TColuna {
    cCodigoEstab, cCodigoConta, cContaCtbRel, cCodigoBem, cNumeroBem, cSituacao, cDataSituacao, cAdicao, cChapeira,
    cDescricao, cQuantidade, cDataAquisicao, cValAquisicao, cEncAcumulado, cEncPeriodo, cValResidual, cPercentualEnc,
    cQuotaMensal, cPercDepreciado, cDescTipo, cValTipo, cTipoRegistro, cDataGarantia, cNumeroChapeira, cNumeroNF,
    cEspecieNF, cSerieNF, cDataLcto, cValorContabil, cEhTotalBem, cCodigoPessoa, cNomePessoa, cInscrFederal,
    cCodigoFamilia, cDescricaoFamilia, cPeriodo, cColunas
};
static_assert(cColunas == std::size(Campos));

// One pass: the open groups, the five totals and the seen-asset keys. Each line
// is written, one value per column, in a row of the fast load (TnLinhaCarga),
// then loaded into the dataset.
class TPasso {
public:
    TPasso(TnClientDataSet *destino, const TRelacGeralEncargos &acumulado, const TRelacGeralEncargos &periodo,
           const TRelacGeralOpcoes &o)
        : FAcumulado(acumulado), FPeriodo(periodo), O(o),
          FRecuo(o.RelacionarContaCtb ? QStringLiteral("    ") : QString()),
          FFimMes(Nutil::EndOfTheMonth(o.FimPasso)), FDestino(destino), FLinha(destino)
    {
    }

    void Gerar(const std::vector<const TRelacGeralLinha *> &linhas, TnProgresso *progresso)
    {
        const TRelacGeralLinha &primeira = *linhas.front();
        int bens = 0;
        for (const TRelacGeralLinha *r : linhas)
            bens = std::max(bens, r->Bem + 1);
        FVistos.assign(size_t(bens), 0);
        AbrirConta(primeira);
        AbrirEstab(primeira);
        if (O.RelacionarContaCtb)
            AbrirContaRel(primeira);
        if (O.MultiEstab)
            Titulo(0, primeira);
        if (O.RelacionarContaCtb)
            Titulo(1, primeira);
        if (O.Analitico)
            Analitico(linhas, progresso);
        else
            Sintetico(linhas);
    }

private:
    const TRelacGeralEncargos &FAcumulado;
    const TRelacGeralEncargos &FPeriodo;
    const TRelacGeralOpcoes &O;
    const QString FRecuo;
    // The asset lines' PERIODO.
    const QDate FFimMes;
    TnClientDataSet *FDestino;
    TnLinhaCarga FLinha;
    // By TRelacGeralLinha::Bem, a bit per kind met.
    std::vector<quint8> FVistos;
    TRecTotal FTotalEstab, FTotalBem, FTotalConta, FTotalContaRel, FTotalPeriodo;
    int FOldEstab = 0;
    qint64 FOldConta = 0, FOldContaRel = 0, FOldBem = 0;
    QString FOldDescEstab, FOldDescConta, FOldDescContaRel;

    double Acumulado(const TRelacGeralLinha &r) const
    {
        return r.Encargo >= 0 ? FAcumulado[size_t(r.Encargo)] : 0.0;
    }
    double Periodo(const TRelacGeralLinha &r) const { return r.Encargo >= 0 ? FPeriodo[size_t(r.Encargo)] : 0.0; }

    using TLinha = TnLinhaCarga;
    // The next line, every column null.
    TLinha &Nova()
    {
        FLinha.Limpar();
        return FLinha;
    }

    // True when the asset (number and addition) was met before under this kind;
    // else it is registered now.
    bool EhMesmoBem(int tipo, const TRelacGeralLinha &r)
    {
        quint8 &visto = FVistos[size_t(r.Bem)];
        const auto bit = quint8(1U << tipo);
        if (visto & bit)
            return true;
        visto |= bit;
        return false;
    }

    QString TituloEstab(const TRelacGeralLinha &r) const
    {
        return QStringLiteral("Filial ") + Nutil::FormatFloat(QStringLiteral("0000"), r.CodigoEstab)
               + QStringLiteral(" - ") + (O.ApelidoEstab ? O.ApelidoEstab(r.CodigoEstab) : QString());
    }
    QString TituloConta(const TRelacGeralLinha &r) const
    {
        return FRecuo + O.DescAlocacao + QStringLiteral(": ") + r.ClassifConta + QStringLiteral(" - ")
               + QString::number(r.CodigoConta) + QStringLiteral(" - ") + r.DescrConta;
    }

    void AbrirConta(const TRelacGeralLinha &r)
    {
        FOldConta = r.CodigoConta;
        FOldDescConta = QString::number(r.CodigoConta) + QStringLiteral(" - ") + r.DescrConta;
    }
    void AbrirContaRel(const TRelacGeralLinha &r)
    {
        FOldContaRel = r.ContaCtbRel;
        FOldDescContaRel = QString::number(r.ContaCtbRel) + QStringLiteral(" - ") + r.DescrContaRel;
    }
    void AbrirEstab(const TRelacGeralLinha &r)
    {
        FOldEstab = r.CodigoEstab;
        FOldDescEstab = TituloEstab(r);
    }

    void Titulo(int tipo, const TRelacGeralLinha &r)
    {
        TLinha &l = Nova();
        l.Inteiro(cCodigoEstab, r.CodigoEstab);
        l.Real(cCodigoConta, r.CodigoConta);
        if (O.RelacionarContaCtb)
            l.Real(cContaCtbRel, r.ContaCtbRel);
        switch (tipo) {
        case 0: l.Texto(cDescricao, TituloEstab(r)); break;
        case 1:
            l.Texto(cDescricao, QStringLiteral("Conta Contábil: ") + r.ClassifContaRel + QStringLiteral(" - ")
                                    + QString::number(r.ContaCtbRel) + QStringLiteral(" - ") + r.DescrContaRel);
            break;
        default: l.Texto(cDescricao, TituloConta(r)); break;
        }
        l.Inteiro(cTipoRegistro, tipo);
        FDestino->CarregarLinha(FLinha);
    }

    void Total(int tipo, TRecTotal &total, const QString &descricao)
    {
        LinhaTotal(tipo, total, false).Texto(cDescricao, descricao);
        FDestino->CarregarLinha(FLinha);
    }
    // A total line but for its text; the total starts again.
    TLinha &LinhaTotal(int tipo, TRecTotal &total, bool totalBem)
    {
        TLinha &l = Nova();
        l.Inteiro(cTipoRegistro, tipo);
        l.Inteiro(cAdicao, 9999);
        l.Logico(cEhTotalBem, totalBem);
        l.Real(cCodigoConta, FOldConta);
        if (O.RelacionarContaCtb)
            l.Real(cContaCtbRel, FOldContaRel);
        l.Inteiro(cCodigoEstab, FOldEstab);
        l.Real(cValAquisicao, total.ValAquisicao);
        l.Real(cValResidual, total.ValResidual);
        l.Real(cEncAcumulado, total.EncAcumulado);
        l.Real(cEncPeriodo, total.EncPeriodo);
        l.Real(cNumeroBem, total.NUMEROBEM);
        total = TRecTotal();
        return l;
    }
    // The total of the asset of row r (FOldBem), its caption made once for every pass.
    void TotalBem(const TRelacGeralLinha &r)
    {
        if (r.TextoTotalBem.isNull()) {
            // The asset number in ten digits, as the mask "0000000000" writes a whole number.
            const QString numero = FOldBem >= 0 ? QString::number(FOldBem).rightJustified(10, QLatin1Char('0'))
                                                : Nutil::FormatFloat(QStringLiteral("0000000000"), double(FOldBem));
            r.TextoTotalBem = FRecuo + QStringLiteral("*** Total Bem ") + numero;
        }
        LinhaTotal(3, FTotalBem, true).Texto(cDescricao, r.TextoTotalBem);
        FDestino->CarregarLinha(FLinha);
    }
    void TotalConta()
    {
        Total(4, FTotalConta, FRecuo + QStringLiteral("*** Total ") + O.DescAlocacao + QLatin1Char(' ') + FOldDescConta);
    }
    void TotalContaRel()
    {
        Total(5, FTotalContaRel, QStringLiteral("*** Total Conta Contábil ") + FOldDescContaRel);
    }
    void TotalEstab() { Total(6, FTotalEstab, QStringLiteral("*** Total ") + FOldDescEstab); }
    void TotalPeriodo()
    {
        Total(7, FTotalPeriodo,
              QStringLiteral("*** Total Periodo ") + O.DataInicial.toString(QStringLiteral("dd/MM/yyyy"))
                  + QStringLiteral(" a ") + O.DataFinal.toString(QStringLiteral("dd/MM/yyyy")));
    }

    void Somar(TRecTotal &t, const TRelacGeralLinha &r, double acumulado, double periodo) const
    {
        t.ValAquisicao += r.ValAquisicao;
        t.ValResidual += r.ValAquisicao - acumulado;
        t.EncAcumulado += acumulado;
        t.EncPeriodo += periodo;
        t.NUMEROBEM = double(r.NumeroBem);
    }

    // The parameter's value text, one per distinct value of the pass, kept by
    // the row for the next passes.
    const QString &ValTipo(const TRelacGeralLinha &r)
    {
        if (!r.TextoValTipo.isNull())
            return r.TextoValTipo;
        const auto chave = std::make_tuple(r.TipoDepreciacao, r.PercentualEncargo, r.VidaUtil,
                                           r.ProducaoTotalUnidades, r.UnidadeMedida);
        auto it = FValTipo.find(chave);
        if (it == FValTipo.end())
            it = FValTipo.emplace(chave, ValTipoDepreciacao(r)).first;
        r.TextoValTipo = it->second;
        return r.TextoValTipo;
    }
    std::map<std::tuple<int, double, int, double, QString>, QString> FValTipo;

    void LinhaBem(const TRelacGeralLinha &r, double acumulado, double periodo)
    {
        TLinha &l = Nova();
        l.Inteiro(cTipoRegistro, 3);
        l.Logico(cEhTotalBem, false);
        l.Data(cPeriodo, FFimMes);
        l.Inteiro(cCodigoEstab, r.CodigoEstab);
        l.Real(cCodigoConta, r.CodigoConta);
        if (O.RelacionarContaCtb)
            l.Real(cContaCtbRel, r.ContaCtbRel);
        l.Real(cCodigoBem, r.CodigoBem);
        l.Real(cNumeroBem, r.NumeroBem);
        l.Inteiro(cSituacao, r.Situacao);
        l.Data(cDataSituacao, r.DataSituacao);
        l.Inteiro(cAdicao, r.Adicao);
        if (r.ChapeiraPreenchida.isNull())
            r.ChapeiraPreenchida = Nutil::PreencherEsquerda(r.NumeroChapeira, 15, QLatin1Char(' '));
        l.Texto(cChapeira, r.ChapeiraPreenchida);
        l.Texto(cDescricao, r.Descricao);
        l.Real(cQuantidade, r.Quantidade);
        if (r.InicioDiaAquisicao)
            l.Valor(cDataAquisicao, *r.InicioDiaAquisicao);
        l.Real(cValAquisicao, r.ValAquisicao);
        l.Real(cEncAcumulado, acumulado);
        l.Real(cEncPeriodo, periodo);
        l.Real(cValResidual, r.ValAquisicao - acumulado);
        l.Real(cPercentualEnc, r.PercentualEncargo);
        l.Real(cQuotaMensal, CotaMensal(r, periodo));
        l.Real(cPercDepreciado, acumulado * 100 / r.ValAquisicao);
        l.Texto(cDescTipo, DescTipoDepreciacao(r.TipoDepreciacao));
        l.Texto(cValTipo, ValTipo(r));
        l.Data(cDataGarantia, r.DataGarantia);
        l.Texto(cNumeroChapeira, r.NumeroChapeira);
        if (r.NumeroNF)
            l.Real(cNumeroNF, *r.NumeroNF);
        l.Texto(cEspecieNF, r.EspecieNF);
        l.Texto(cSerieNF, r.SerieNF);
        l.Data(cDataLcto, r.DataLcto);
        if (r.ValorContabil)
            l.Real(cValorContabil, *r.ValorContabil);
        if (r.CodigoPessoa)
            l.Inteiro(cCodigoPessoa, *r.CodigoPessoa);
        l.Texto(cNomePessoa, r.NomePessoa);
        l.Texto(cInscrFederal, r.InscrFederal);
        if (r.CodigoFamilia)
            l.Inteiro(cCodigoFamilia, *r.CodigoFamilia);
        l.Texto(cDescricaoFamilia, r.DescricaoFamilia);
        FDestino->CarregarLinha(FLinha);
    }

    void Analitico(const std::vector<const TRelacGeralLinha *> &linhas, TnProgresso *progresso)
    {
        // The first asset's key is registered before its first row, so that it
        // gets one asset total like the others.
        EhMesmoBem(2, *linhas.front());
        Titulo(2, *linhas.front());
        if (progresso)
            progresso->ConfigurarProgressoTotal(int(linhas.size()), QStringLiteral("Carregando Dados..."));
        const size_t n = linhas.size();
        for (size_t i = 0; i < n; ++i) {
            const TRelacGeralLinha &r = *linhas[i];
            if (r.CodigoEstab != FOldEstab && O.MultiEstab) {
                TotalConta();
                if (O.RelacionarContaCtb)
                    TotalContaRel();
                TotalEstab();
                AbrirConta(r);
                if (O.RelacionarContaCtb)
                    AbrirContaRel(r);
                AbrirEstab(r);
                Titulo(0, r);
                if (O.RelacionarContaCtb)
                    Titulo(1, r);
                Titulo(2, r);
            } else if (O.RelacionarContaCtb && r.ContaCtbRel != FOldContaRel) {
                TotalConta();
                TotalContaRel();
                AbrirConta(r);
                AbrirContaRel(r);
                Titulo(1, r);
                Titulo(2, r);
            } else if (r.CodigoConta != FOldConta) {
                TotalConta();
                AbrirConta(r);
                Titulo(2, r);
            }
            const double acumulado = Acumulado(r);
            const double periodo = Periodo(r);
            LinhaBem(r, acumulado, periodo);
            if (!EhMesmoBem(1, r)) {
                if (O.MultiEstab)
                    Somar(FTotalEstab, r, acumulado, periodo);
                Somar(FTotalBem, r, acumulado, periodo);
                Somar(FTotalConta, r, acumulado, periodo);
                if (O.RelacionarContaCtb)
                    Somar(FTotalContaRel, r, acumulado, periodo);
                Somar(FTotalPeriodo, r, acumulado, periodo);
            }
            FOldBem = r.NumeroBem;
            // The row now current: the next one, or the last when they ended.
            const bool fim = i + 1 >= n;
            const TRelacGeralLinha &atual = fim ? r : *linhas[i + 1];
            if (EhMesmoBem(2, atual)) {
                if (atual.CodigoConta != FOldConta || fim)
                    TotalBem(r);
            } else {
                TotalBem(r);
            }
            if (progresso)
                progresso->IncProgressoTotal();
        }
        TotalConta();
        if (O.RelacionarContaCtb)
            TotalContaRel();
        if (O.MultiEstab)
            TotalEstab();
        TotalPeriodo();
    }

    void Sintetico(const std::vector<const TRelacGeralLinha *> &linhas)
    {
        for (const TRelacGeralLinha *linha : linhas) {
            const TRelacGeralLinha &r = *linha;
            if (r.CodigoEstab != FOldEstab && O.MultiEstab) {
                if (O.RelacionarContaCtb)
                    TotalContaRel();
                TotalEstab();
                if (O.RelacionarContaCtb)
                    AbrirContaRel(r);
                AbrirEstab(r);
                Titulo(0, r);
                if (O.RelacionarContaCtb)
                    Titulo(1, r);
            } else if (O.RelacionarContaCtb && r.ContaCtbRel != FOldContaRel) {
                TotalContaRel();
                AbrirContaRel(r);
                Titulo(1, r);
            }
            FOldConta = r.CodigoConta;
            if (!EhMesmoBem(1, r)) {
                const double acumulado = Acumulado(r);
                const double periodo = Periodo(r);
                TLinha &l = Nova();
                l.Texto(cDescricao, TituloConta(r));
                if (O.RelacionarContaCtb)
                    l.Real(cContaCtbRel, r.ContaCtbRel);
                l.Real(cCodigoConta, r.CodigoConta);
                l.Inteiro(cCodigoEstab, r.CodigoEstab);
                l.Real(cCodigoBem, r.CodigoBem);
                l.Real(cValAquisicao, r.ValAquisicao);
                l.Real(cEncAcumulado, acumulado);
                l.Real(cEncPeriodo, periodo);
                l.Real(cValResidual, r.ValAquisicao - acumulado);
                l.Inteiro(cTipoRegistro, 3);
                FDestino->CarregarLinha(FLinha);
                if (O.MultiEstab)
                    Somar(FTotalEstab, r, acumulado, periodo);
                if (O.RelacionarContaCtb)
                    Somar(FTotalContaRel, r, acumulado, periodo);
                Somar(FTotalPeriodo, r, acumulado, periodo);
            }
            FOldBem = r.NumeroBem;
        }
        if (O.RelacionarContaCtb)
            TotalContaRel();
        if (O.MultiEstab)
            TotalEstab();
        TotalPeriodo();
    }
};

} // namespace

void CriarCampos(TnClientDataSet *cds)
{
    for (const TCampo &c : Campos) {
        TnField *f = cds->AddField(QLatin1String(c.Nome), c.Tipo, c.Tamanho);
        f->SetDisplayLabel(QString::fromUtf8(c.Rotulo));
        f->Visible = c.Visivel;
        if (ComFormatoValor.contains(QLatin1String(c.Nome)))
            f->DisplayFormat = FormatoValor;
    }
    cds->SetLogChanges(false);
    cds->CreateDataSet();
}

double CotaMensal(const TRelacGeralLinha &r, double encargoPeriodo)
{
    switch (r.TipoDepreciacao) {
    case 2: return TVexaServicos::CalcularQuotaMensalLinhaReta(r.ValAquisicao, r.VidaUtil);
    case 3: case 4: case 5: return encargoPeriodo;
    default: return TVexaServicos::CalcularQuotaMensalFiscal(r.ValAquisicao, r.PercentualEncargo);
    }
}

QString DescTipoDepreciacao(int tipoDepreciacao)
{
    switch (tipoDepreciacao) {
    case 1: return QStringLiteral("Taxa......:");
    case 2: case 3: case 5: return QStringLiteral("Vida Útil.:");
    case 4: return QStringLiteral("Capacidade de Produção:");
    default: return QString();
    }
}

QString ValTipoDepreciacao(const TRelacGeralLinha &r)
{
    switch (r.TipoDepreciacao) {
    case 1: return Nutil::FormatFloat(QStringLiteral("0.00 %"), r.PercentualEncargo);
    case 2: case 3: case 5: return QString::number(r.VidaUtil) + QStringLiteral(" Meses");
    case 4: return Nutil::FloatToStr(r.ProducaoTotalUnidades) + QLatin1Char(' ') + r.UnidadeMedida;
    default: return QString();
    }
}

bool Antes(const TRelacGeralLinha &a, const TRelacGeralLinha &b, bool relacionarContaCtb)
{
    const auto chave = [relacionarContaCtb](const TRelacGeralLinha &r) {
        return std::tuple(r.CodigoEstab, relacionarContaCtb ? r.ContaCtbRel : 0, r.CodigoConta, r.NumeroBem,
                          r.CodigoBem, r.Documento);
    };
    return chave(a) < chave(b);
}

void GerarPasso(TnClientDataSet *destino, const std::vector<const TRelacGeralLinha *> &linhas,
                const TRelacGeralEncargos &acumulado, const TRelacGeralEncargos &periodo,
                const TRelacGeralOpcoes &opcoes, TnProgresso *progresso)
{
    if (!linhas.empty())
        TPasso(destino, acumulado, periodo, opcoes).Gerar(linhas, progresso);
}

} // namespace VexaRelacGeralBem
