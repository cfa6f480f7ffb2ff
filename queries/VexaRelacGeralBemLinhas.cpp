#include "VexaRelacGeralBemLinhas.h"

#include "Nutil.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnProgresso.h"

#include <QSet>
#include <algorithm>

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

// The fields, bound once per pass.
struct TSaida {
    TnField *CodigoEstab, *CodigoConta, *ContaCtbRel, *CodigoBem, *NumeroBem, *Situacao, *DataSituacao, *Adicao,
        *Chapeira, *Descricao, *Quantidade, *DataAquisicao, *ValAquisicao, *EncAcumulado, *EncPeriodo, *ValResidual,
        *PercentualEnc, *QuotaMensal, *PercDepreciado, *DescTipo, *ValTipo, *TipoRegistro, *DataGarantia,
        *NumeroChapeira, *NumeroNF, *EspecieNF, *SerieNF, *DataLcto, *ValorContabil, *EhTotalBem, *CodigoPessoa,
        *NomePessoa, *InscrFederal, *CodigoFamilia, *DescricaoFamilia, *Periodo;

    explicit TSaida(TnClientDataSet *cds)
    {
        TnField **alvo[] = {&CodigoEstab, &CodigoConta, &ContaCtbRel, &CodigoBem, &NumeroBem, &Situacao,
                            &DataSituacao, &Adicao, &Chapeira, &Descricao, &Quantidade, &DataAquisicao,
                            &ValAquisicao, &EncAcumulado, &EncPeriodo, &ValResidual, &PercentualEnc, &QuotaMensal,
                            &PercDepreciado, &DescTipo, &ValTipo, &TipoRegistro, &DataGarantia, &NumeroChapeira,
                            &NumeroNF, &EspecieNF, &SerieNF, &DataLcto, &ValorContabil, &EhTotalBem, &CodigoPessoa,
                            &NomePessoa, &InscrFederal, &CodigoFamilia, &DescricaoFamilia, &Periodo};
        static_assert(std::size(alvo) == std::size(Campos));
        for (size_t i = 0; i < std::size(Campos); ++i)
            *alvo[i] = cds->FieldByName(QLatin1String(Campos[i].Nome));
    }
};

void Data(TnField *f, const QDate &d)
{
    if (d.isValid() && !Nutil::EhDataZero(d))
        f->SetAsDate(d);
}

void Valor(TnField *f, const QVariant &v)
{
    if (!v.isNull())
        f->SetValue(v);
}

// One pass: the open groups, the five totals and the seen-asset keys.
class TPasso {
public:
    TPasso(TnClientDataSet *cds, const TRelacGeralEncargos &acumulado, const TRelacGeralEncargos &periodo,
           const TRelacGeralOpcoes &o)
        : FCds(cds), F(cds), FAcumulado(acumulado), FPeriodo(periodo), O(o),
          FRecuo(o.RelacionarContaCtb ? QStringLiteral("    ") : QString())
    {
    }

    void Gerar(const std::vector<TRelacGeralLinha> &linhas, TnProgresso *progresso)
    {
        const TRelacGeralLinha &primeira = linhas.front();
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
    TnClientDataSet *FCds;
    TSaida F;
    const TRelacGeralEncargos &FAcumulado;
    const TRelacGeralEncargos &FPeriodo;
    const TRelacGeralOpcoes &O;
    const QString FRecuo;
    QSet<QString> FVistos;
    TRecTotal FTotalEstab, FTotalBem, FTotalConta, FTotalContaRel, FTotalPeriodo;
    int FOldEstab = 0;
    qint64 FOldConta = 0, FOldContaRel = 0, FOldBem = 0;
    QString FOldDescEstab, FOldDescConta, FOldDescContaRel;

    double Acumulado(const TRelacGeralLinha &r) const
    {
        return FAcumulado.value({r.CodigoBem, r.TipoDepreciacao}, 0.0);
    }
    double Periodo(const TRelacGeralLinha &r) const { return FPeriodo.value({r.CodigoBem, r.TipoDepreciacao}, 0.0); }

    // True when the asset (number and addition) was met before under this kind;
    // else it is registered now.
    bool EhMesmoBem(int tipo, const TRelacGeralLinha &r)
    {
        const QString chave = QString::number(tipo) + QLatin1Char(';') + QString::number(r.NumeroBem) + QLatin1Char(';')
                              + QString::number(r.Adicao);
        if (FVistos.contains(chave))
            return true;
        FVistos.insert(chave);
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
        FCds->Append();
        F.CodigoEstab->SetAsInteger(r.CodigoEstab);
        F.CodigoConta->SetAsFloat(double(r.CodigoConta));
        if (O.RelacionarContaCtb)
            F.ContaCtbRel->SetAsFloat(double(r.ContaCtbRel));
        switch (tipo) {
        case 0: F.Descricao->SetAsString(TituloEstab(r)); break;
        case 1:
            F.Descricao->SetAsString(QStringLiteral("Conta Contábil: ") + r.ClassifContaRel + QStringLiteral(" - ")
                                     + QString::number(r.ContaCtbRel) + QStringLiteral(" - ") + r.DescrContaRel);
            break;
        default: F.Descricao->SetAsString(TituloConta(r)); break;
        }
        F.TipoRegistro->SetAsInteger(tipo);
        FCds->Post();
    }

    void Total(int tipo, TRecTotal &total, const QString &descricao, bool totalBem = false)
    {
        FCds->Append();
        F.CodigoConta->SetAsFloat(double(FOldConta));
        if (O.RelacionarContaCtb)
            F.ContaCtbRel->SetAsFloat(double(FOldContaRel));
        F.CodigoEstab->SetAsInteger(FOldEstab);
        F.Descricao->SetAsString(descricao);
        F.ValAquisicao->SetAsFloat(total.ValAquisicao);
        F.ValResidual->SetAsFloat(total.ValResidual);
        F.EncAcumulado->SetAsFloat(total.EncAcumulado);
        F.EncPeriodo->SetAsFloat(total.EncPeriodo);
        F.TipoRegistro->SetAsInteger(tipo);
        F.Adicao->SetAsInteger(9999);
        F.NumeroBem->SetAsFloat(total.NUMEROBEM);
        F.EhTotalBem->SetAsBoolean(totalBem);
        FCds->Post();
        total = TRecTotal();
    }
    void TotalBem()
    {
        Total(3, FTotalBem,
              FRecuo + QStringLiteral("*** Total Bem ") + Nutil::FormatFloat(QStringLiteral("0000000000"), double(FOldBem)),
              true);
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

    void Somar(TRecTotal &t, const TRelacGeralLinha &r) const
    {
        const double acumulado = Acumulado(r);
        t.ValAquisicao += r.ValAquisicao;
        t.ValResidual += r.ValAquisicao - acumulado;
        t.EncAcumulado += acumulado;
        t.EncPeriodo += Periodo(r);
        t.NUMEROBEM = double(r.NumeroBem);
    }

    void LinhaBem(const TRelacGeralLinha &r)
    {
        const double acumulado = Acumulado(r);
        const double periodo = Periodo(r);
        FCds->Append();
        F.CodigoEstab->SetAsInteger(r.CodigoEstab);
        F.CodigoConta->SetAsFloat(double(r.CodigoConta));
        if (O.RelacionarContaCtb)
            F.ContaCtbRel->SetAsFloat(double(r.ContaCtbRel));
        F.CodigoBem->SetAsFloat(double(r.CodigoBem));
        F.NumeroBem->SetAsFloat(double(r.NumeroBem));
        F.Situacao->SetAsInteger(r.Situacao);
        Data(F.DataSituacao, r.DataSituacao);
        F.Adicao->SetAsInteger(r.Adicao);
        F.Chapeira->SetAsString(Nutil::PreencherEsquerda(r.NumeroChapeira, 15, QLatin1Char(' ')));
        F.Descricao->SetAsString(r.Descricao);
        F.Quantidade->SetAsFloat(r.Quantidade);
        if (r.DataAquisicao.isValid())
            F.DataAquisicao->SetAsDateTime(r.DataAquisicao.startOfDay());
        F.ValAquisicao->SetAsFloat(r.ValAquisicao);
        F.EncAcumulado->SetAsFloat(acumulado);
        F.EncPeriodo->SetAsFloat(periodo);
        F.ValResidual->SetAsFloat(r.ValAquisicao - acumulado);
        F.PercentualEnc->SetAsFloat(r.PercentualEncargo);
        F.QuotaMensal->SetAsFloat(CotaMensal(r, periodo));
        F.PercDepreciado->SetAsFloat(acumulado * 100 / r.ValAquisicao);
        F.DescTipo->SetAsString(DescTipoDepreciacao(r.TipoDepreciacao));
        F.ValTipo->SetAsString(ValTipoDepreciacao(r));
        F.TipoRegistro->SetAsInteger(3);
        Data(F.DataGarantia, r.DataGarantia);
        F.NumeroChapeira->SetAsString(r.NumeroChapeira);
        Valor(F.NumeroNF, r.NumeroNF);
        Valor(F.EspecieNF, r.EspecieNF);
        Valor(F.SerieNF, r.SerieNF);
        Data(F.DataLcto, r.DataLcto.toDate());
        Valor(F.ValorContabil, r.ValorContabil);
        F.EhTotalBem->SetAsBoolean(false);
        Valor(F.CodigoPessoa, r.CodigoPessoa);
        Valor(F.NomePessoa, r.NomePessoa);
        Valor(F.InscrFederal, r.InscrFederal);
        Valor(F.CodigoFamilia, r.CodigoFamilia);
        Valor(F.DescricaoFamilia, r.DescricaoFamilia);
        F.Periodo->SetAsDate(Nutil::EndOfTheMonth(O.FimPasso));
        FCds->Post();
    }

    void Analitico(const std::vector<TRelacGeralLinha> &linhas, TnProgresso *progresso)
    {
        // The first asset's key is registered before its first row, so that it
        // gets one asset total like the others.
        EhMesmoBem(2, linhas.front());
        Titulo(2, linhas.front());
        if (progresso)
            progresso->ConfigurarProgressoTotal(int(linhas.size()), QStringLiteral("Carregando Dados..."));
        const size_t n = linhas.size();
        for (size_t i = 0; i < n; ++i) {
            const TRelacGeralLinha &r = linhas[i];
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
            LinhaBem(r);
            if (!EhMesmoBem(1, r)) {
                if (O.MultiEstab)
                    Somar(FTotalEstab, r);
                Somar(FTotalBem, r);
                Somar(FTotalConta, r);
                if (O.RelacionarContaCtb)
                    Somar(FTotalContaRel, r);
                Somar(FTotalPeriodo, r);
            }
            FOldBem = r.NumeroBem;
            // The row now current: the next one, or the last when they ended.
            const bool fim = i + 1 >= n;
            const TRelacGeralLinha &atual = fim ? r : linhas[i + 1];
            if (EhMesmoBem(2, atual)) {
                if (atual.CodigoConta != FOldConta || fim)
                    TotalBem();
            } else {
                TotalBem();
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

    void Sintetico(const std::vector<TRelacGeralLinha> &linhas)
    {
        for (const TRelacGeralLinha &r : linhas) {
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
                FCds->Append();
                F.Descricao->SetAsString(TituloConta(r));
                if (O.RelacionarContaCtb)
                    F.ContaCtbRel->SetAsFloat(double(r.ContaCtbRel));
                F.CodigoConta->SetAsFloat(double(r.CodigoConta));
                F.CodigoEstab->SetAsInteger(r.CodigoEstab);
                F.CodigoBem->SetAsFloat(double(r.CodigoBem));
                F.ValAquisicao->SetAsFloat(r.ValAquisicao);
                F.EncAcumulado->SetAsFloat(acumulado);
                F.EncPeriodo->SetAsFloat(Periodo(r));
                F.ValResidual->SetAsFloat(r.ValAquisicao - acumulado);
                F.TipoRegistro->SetAsInteger(3);
                FCds->Post();
                if (O.MultiEstab)
                    Somar(FTotalEstab, r);
                if (O.RelacionarContaCtb)
                    Somar(FTotalContaRel, r);
                Somar(FTotalPeriodo, r);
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

void GerarPasso(TnClientDataSet *destino, std::vector<TRelacGeralLinha> linhas, const TRelacGeralEncargos &acumulado,
                const TRelacGeralEncargos &periodo, const TRelacGeralOpcoes &opcoes, TnProgresso *progresso)
{
    std::erase_if(linhas, [](const TRelacGeralLinha &r) { return !(r.ValAquisicao > 0); });
    if (linhas.empty())
        return;
    const bool relacionar = opcoes.RelacionarContaCtb;
    std::stable_sort(linhas.begin(), linhas.end(), [relacionar](const TRelacGeralLinha &a, const TRelacGeralLinha &b) {
        const auto chave = [relacionar](const TRelacGeralLinha &r) {
            return std::tuple(r.CodigoEstab, relacionar ? r.ContaCtbRel : 0, r.CodigoConta, r.NumeroBem, r.CodigoBem,
                              r.Documento);
        };
        return chave(a) < chave(b);
    });
    TPasso(destino, acumulado, periodo, opcoes).Gerar(linhas, progresso);
}

} // namespace VexaRelacGeralBem
